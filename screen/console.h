// The text screen, keyboard and clock every subsystem writes to and reads from:
// an output window with its own cursor over the 80x25 screen of the PC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Key codes that the program tests; an extended key reads as 0, then its code.
constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_ESC = 27;
constexpr uint8_t KEY_F1 = 0x3B;
constexpr uint8_t KEY_HOME = 0x47;
constexpr uint8_t KEY_UP = 0x48;
constexpr uint8_t KEY_PGUP = 0x49;
constexpr uint8_t KEY_LEFT = 0x4B;
constexpr uint8_t KEY_RIGHT = 0x4D;
constexpr uint8_t KEY_END = 0x4F;
constexpr uint8_t KEY_DOWN = 0x50;
constexpr uint8_t KEY_PGDN = 0x51;
constexpr uint8_t KEY_INSERT = 0x52;
constexpr uint8_t KEY_DELETE = 0x53;

using KeyCode = uint8_t;

// Screen coordinates from 1, inclusive.
struct ScreenWindow {
    int left = 1;
    int top = 1;
    int right = 80;
    int bottom = 25;
};

struct Console {
    ScreenWindow window;
    int cursor_x = 1; // relative to the window, from 1
    int cursor_y = 1;
    uint8_t text_attr = 0;
    uint8_t startup_attr = 0; // text_attr as the screen gave it at start-up
};

extern Console console;

// Takes over the screen as it stands: the hardware cursor's cell gives
// text_attr (blink bit cleared), the window is the whole screen.
void console_init();

void set_window(int x1, int y1, int x2, int y2);
void clear_window();
void clear_to_line_end();
void move_cursor(int x, int y);
int cursor_column();
int cursor_row();
void set_text_color(int color);
void set_text_background(int color);
void set_high_intensity();
void write_char(uint8_t ch);
void write_text(std::string_view text);
void write_number(long number);
void write_line();
KeyCode read_key();
bool key_waiting();
void delay_ms(uint32_t ms);
void copy_to_screen(const uint8_t* cells, size_t byte_count);
void set_text_mode();
