// The VGA's picture of 80x25 colour text mode, computed once for every
// presenter (PNG files, the window): screen cells, the DAC, the cursor
// registers and the blink phase in, 24-bit RGB pixels out.
//
// As the adapter draws it: 9x16 pixel cells (720x400 for the whole screen)
// whose ninth column repeats the eighth for the line characters 0xC0-0xDF and
// is background for the rest; attribute bit 7 blinks the foreground (the
// background then stays dark, colours 0-7); the cursor is an underline in the
// cell's foreground colour from the start register's scan line to the end
// scan line, hidden when the start register has bit 5 set.
#pragma once

#include "platform/pc.h"

#include <cstdint>
#include <vector>

constexpr int VGA_CELL_WIDTH_PX = 9;
constexpr int VGA_CELL_HEIGHT_PX = 16;
constexpr int VGA_SCREEN_WIDTH_PX = SCREEN_COLUMNS * VGA_CELL_WIDTH_PX;
constexpr int VGA_SCREEN_HEIGHT_PX = SCREEN_ROWS * VGA_CELL_HEIGHT_PX;
// CRTC register 0x0B as the BIOS leaves it in mode 3: the cursor's last scan line.
constexpr int VGA_CURSOR_END_SCAN_LINE = 14;
// The adapter counts frames at 70 Hz; characters change phase every 16
// frames, the cursor every 8 (about 2.2 and 4.4 blinks a second).
constexpr int VGA_FRAMES_PER_SECOND = 70;
constexpr int VGA_CHARACTER_BLINK_FRAMES = 16;
constexpr int VGA_CURSOR_BLINK_FRAMES = 8;
// How long the characters keep one phase, for a presenter that keeps the
// time itself (the terminal).
constexpr int64_t VGA_CHARACTER_BLINK_PHASE_NS =
    VGA_CHARACTER_BLINK_FRAMES * 1'000'000'000LL / VGA_FRAMES_PER_SECOND;

struct VgaBlink {
    bool characters_lit = true; // blinking cells show their foreground
    bool cursor_lit = true;     // the cursor shows (when its register lets it)
};

// The blink phase ms milliseconds after the adapter started counting frames.
VgaBlink vga_blink_at_ms(uint64_t ms);
// The first millisecond after ms at which the phase of either blink changes.
uint64_t vga_next_blink_change_ms(uint64_t ms);

// What the raster reads: rows of cells (80 a row) and the registers.
struct VgaText {
    const uint8_t* cells = nullptr; // character, attribute, ...
    int row_count = SCREEN_ROWS;
    const uint8_t* dac = nullptr;          // DAC_BYTES of 6-bit red, green, blue
    uint8_t cursor_start = CURSOR_OFF_BIT; // start register; no cursor unless given
    int cursor_column = 1;                 // from 1
    int cursor_row = 1;
};

// The emulated PC's screen, DAC and cursor as they stand.
VgaText vga_text_of_pc();

struct ScreenPicture {
    int width_px = 0;
    int height_px = 0;
    std::vector<uint8_t> rgb; // red, green, blue per pixel, row-major
};

// Bytes of a raster of row_count cell rows.
constexpr size_t vga_raster_bytes(int row_count) {
    return static_cast<size_t>(VGA_SCREEN_WIDTH_PX) * row_count * VGA_CELL_HEIGHT_PX * 3;
}

// Draws the cells into out, which holds vga_raster_bytes(text.row_count) bytes.
void vga_raster_draw(const VgaText& text, VgaBlink blink, uint8_t* out);
// The same into a picture of its own.
ScreenPicture vga_raster(const VgaText& text, VgaBlink blink = {});
