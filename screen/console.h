// The text screen, keyboard and clock every subsystem writes to and reads from:
// an output window with its own cursor over the 80x25 screen of the PC.
#pragma once

#include "platform/pc_keys.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using KeyCode = uint8_t;

// A whole key: a character, or an extended key's scan code.
struct Key {
    KeyCode code = 0;
    bool extended = false;
};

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
// Like write_char, but the console's control bytes (bell, backspace, line feed,
// carriage return) are stored in their cell and shown as glyphs: a data file's
// bytes never move the cursor otherwise or sound the bell.
void write_glyph(uint8_t byte);
void write_glyphs(std::string_view text);
void write_number(long number);
void write_line();
// One byte of the key buffer: a character, or the 0 that starts an extended
// key (its scan code is the next byte).
KeyCode read_key();
// A whole key: an extended key's 0 byte and scan code read together.
Key read_whole_key();
bool key_waiting();
void delay_ms(uint32_t ms);
void copy_to_screen(const uint8_t* cells, size_t byte_count);
void set_text_mode();
