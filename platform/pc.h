// The emulated PC: the hardware the magazine was written for, held in memory.
//
// Screen memory, the VGA DAC, the CRT cursor start register, the BIOS key
// buffer, a millisecond clock, the speaker and program exit. The subsystems use
// these exactly as they would use the real machine; a frontend (terminal or
// headless, chosen at link time) presents them and feeds keys and time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_BYTES = SCREEN_COLUMNS * SCREEN_ROWS * 2;
constexpr int DAC_ENTRIES = 256;
constexpr int DAC_BYTES = DAC_ENTRIES * 3;
constexpr int KEY_BUFFER_BYTES = 256;

// Cursor start register bit that turns the text cursor off.
constexpr uint8_t CURSOR_OFF_BIT = 0x20;
// A visible underline cursor in 80x25 colour text mode (start scan line 13).
constexpr uint8_t CURSOR_START_DEFAULT = 0x0D;

struct KeyBuffer {
    uint8_t bytes[KEY_BUFFER_BYTES] = {};
    int head = 0;  // next byte to read
    int count = 0; // bytes waiting
};

struct EmulatedPc {
    uint8_t screen[SCREEN_BYTES] = {}; // character, attribute, ... row-major
    uint8_t dac[DAC_BYTES] = {};       // 6-bit red, green, blue per entry
    uint8_t cursor_start = CURSOR_START_DEFAULT;
    int cursor_column = 1; // hardware cursor, screen coordinates from 1
    int cursor_row = 1;
    KeyBuffer keys;
    uint64_t beeps = 0;
    // Set by every DAC write; the frontend repaints everything and clears it.
    bool dac_changed = false;
    // Set by a full-screen copy: whatever the host showed before is replaced.
    bool screen_replaced = false;
    // Full-width scrolls of screen rows since the last present, so that a
    // terminal can scroll its own lines (and keep what the shell left there).
    int pending_scroll_top = 0; // 0: none
    int pending_scroll_bottom = 0;
    int pending_scroll_lines = 0;
};

extern EmulatedPc pc;

// The VGA's palette of 80x25 colour text mode, as the adapter starts with it.
extern const std::array<uint8_t, DAC_BYTES> DEFAULT_DAC;

// Attribute colour c (0-15) shows DAC entry VGA_COLOR_DAC_ENTRY[c].
extern const uint8_t VGA_COLOR_DAC_ENTRY[16];

// Screen memory, character then attribute per cell.
inline uint8_t* pc_cell(int column, int row) {
    return &pc.screen[((row - 1) * SCREEN_COLUMNS + (column - 1)) * 2];
}

// Powers the machine on: blank screen in attribute 7, default palette,
// visible cursor at the top-left, empty key buffer.
void pc_reset();

// --- keyboard (BIOS) ----------------------------------------------------------
// Puts one key byte into the buffer; a full buffer drops it with a beep.
void pc_push_key_byte(uint8_t byte);
// Puts an extended key: a 0 byte, then its scan code.
void pc_push_extended_key(uint8_t scan_code);
// Waits for a key byte and takes it.
uint8_t pc_read_key_byte();
// True when a key byte is buffered; takes nothing.
bool pc_key_available();

// --- clock --------------------------------------------------------------------
void pc_delay_ms(uint32_t ms);
uint64_t pc_now_ms();

// --- video --------------------------------------------------------------------
// A block copy into screen memory from the top-left cell; shown as a frame.
void pc_copy_to_screen(const uint8_t* cells, size_t byte_count);
// Scrolls the rectangle up one line, a blank line in attr coming in at the bottom.
void pc_scroll_up(int left, int top, int right, int bottom, uint8_t attr);
void pc_set_cursor_position(int column, int row);
void pc_dac_read(uint8_t* out768);
void pc_dac_write(const uint8_t* in768);
uint8_t pc_cursor_start_read();
void pc_cursor_start_write(uint8_t value);
// 80x25 colour text mode set afresh (the BIOS mode set).
void pc_set_text_mode();

// --- speaker, trace and exit ----------------------------------------------------
void pc_beep();
// A line for the headless trace (virtual time is added by the frontend).
void pc_trace(std::string_view event);
// Writes text to the program's standard output (DOS handle 1).
void pc_write_stdout(std::string_view text);
[[noreturn]] void pc_exit(int code);
