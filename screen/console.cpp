/*
 * Keeps one global console: a window in 1-based screen coordinates, a cursor relative to that
 * window, and the current attribute. Writes become cell stores through the pc_ layer. Each public
 * call that moves the cursor ends by syncing the hardware cursor. Writing past the window's right
 * edge wraps, and writing past its last row scrolls only that rectangle. console_init reads the
 * starting cursor and attribute from the screen, and set_text_mode returns to what it found.
 */
#include "screen/console.h"

#include "platform/frontend.h"
#include "platform/pc.h"

#include <string>

Console console;

namespace {

void sync_hardware_cursor() {
    // Converts the window-relative cursor to a screen position: a window with left 6 and cursor_x
    // 1 puts the hardware cursor at screen column 6.
    pc_set_cursor_position(console.window.left + console.cursor_x - 1,
                           console.window.top + console.cursor_y - 1);
}

int window_width() {
    return console.window.right - console.window.left + 1;
}
int window_height() {
    return console.window.bottom - console.window.top + 1;
}

void fill_row(int row, int from_column, int to_column) {
    for (int column = from_column; column <= to_column; column++) {
        uint8_t* cell = pc_cell(column, row);
        cell[0] = ' ';
        cell[1] = console.text_attr;
    }
}

void line_feed() {
    // On the last window row the cursor stays put and only the window's rectangle scrolls, filling
    // its new bottom row with the current attribute. The column never changes.
    if (console.cursor_y < window_height()) {
        console.cursor_y++;
        return;
    }
    const ScreenWindow& w = console.window;
    pc_scroll_up(w.left, w.top, w.right, w.bottom, console.text_attr);
}

// Stores the byte in the cursor's cell and moves on; past the window's right
// edge the cursor wraps, and past its bottom-right cell the window scrolls.
void put_cell(uint8_t byte) {
    uint8_t* cell = pc_cell(console.window.left + console.cursor_x - 1,
                            console.window.top + console.cursor_y - 1);
    cell[0] = byte;
    cell[1] = console.text_attr;
    // The wrap follows the write. In an 80-wide window, storing at x 80 resets x to 1 and feeds a
    // line at once, so filling the last cell of the bottom row scrolls the window.
    if (++console.cursor_x > window_width()) {
        console.cursor_x = 1;
        line_feed();
    }
}

} // namespace

ConsoleView lucidawn_console_view() {
    const ScreenWindow& w = console.window;
    return ConsoleView{w.left, w.top, w.right, w.bottom, console.text_attr};
}

void console_init() {
    console = Console{};
    // With the window covering the whole screen, window-relative and screen positions coincide, so
    // pc's cursor is taken as it stands.
    console.cursor_x = pc.cursor_column;
    console.cursor_y = pc.cursor_row;
    console.text_attr = pc_cell(pc.cursor_column, pc.cursor_row)[1] & 0x7F;
    console.startup_attr = console.text_attr;
    sync_hardware_cursor();
}

void set_window(int x1, int y1, int x2, int y2) {
    // An out-of-range rectangle is ignored and leaves window and cursor unchanged; a valid one
    // homes the cursor.
    if (!(1 <= x1 && x1 <= x2 && x2 <= SCREEN_COLUMNS && 1 <= y1 && y1 <= y2 &&
          y2 <= SCREEN_ROWS)) {
        return;
    }
    console.window = ScreenWindow{x1, y1, x2, y2};
    console.cursor_x = 1;
    console.cursor_y = 1;
    sync_hardware_cursor();
}

void clear_window() {
    const ScreenWindow& w = console.window;
    // Blank cells take the current text_attr, so callers set it before clearing.
    for (int row = w.top; row <= w.bottom; row++) {
        fill_row(row, w.left, w.right);
    }
    console.cursor_x = 1;
    console.cursor_y = 1;
    sync_hardware_cursor();
}

void clear_to_line_end() {
    const ScreenWindow& w = console.window;
    fill_row(w.top + console.cursor_y - 1, w.left + console.cursor_x - 1, w.right);
}

void move_cursor(int x, int y) {
    if (x < 1 || y < 1 || x > window_width() || y > window_height()) {
        return;
    }
    console.cursor_x = x;
    console.cursor_y = y;
    sync_hardware_cursor();
}

int cursor_column() {
    return console.cursor_x;
}
int cursor_row() {
    return console.cursor_y;
}

void set_text_color(int color) {
    if (color > 15) {
        // Colours above 15 set the blink bit: 20 gives (20 & 15) + 128 = 132, so the attribute
        // blinks with foreground 4 and keeps its background.
        color = (color & 15) + 128;
    }
    console.text_attr = static_cast<uint8_t>((console.text_attr & 0x70) | color);
}

void set_text_background(int color) {
    // Keeps the blink and foreground bits. Only color's low three bits count, so 9 acts as 1.
    console.text_attr = static_cast<uint8_t>((console.text_attr & 0x8F) | ((color & 7) << 4));
}

void set_high_intensity() {
    console.text_attr |= 8;
}

void write_char(uint8_t ch) {
    // The bell returns without syncing, since nothing moved. Backspace steps left without erasing
    // and stops at column 1. Carriage return and line feed act separately, so write_line sends
    // both.
    switch (ch) {
        case 7: pc_beep(); return;
        case 8:
            if (console.cursor_x > 1) console.cursor_x--;
            break;
        case 13: console.cursor_x = 1; break;
        case 10: line_feed(); break;
        default: put_cell(ch);
    }
    sync_hardware_cursor();
}

void write_glyph(uint8_t byte) {
    put_cell(byte);
    sync_hardware_cursor();
}

void write_glyphs(std::string_view text) {
    for (char c : text) {
        write_glyph(static_cast<uint8_t>(c));
    }
}

void write_text(std::string_view text) {
    for (char c : text) {
        write_char(static_cast<uint8_t>(c));
    }
}

void write_number(long number) {
    write_text(std::to_string(number));
}

void write_line() {
    write_char(13);
    write_char(10);
}

KeyCode read_key() {
    return pc_read_key_byte();
}

Key read_whole_key() {
    Key key{read_key(), false};
    // A 0 byte announces an extended key, so its scan code is read as a second byte.
    if (key.code == 0) key = Key{read_key(), true};
    return key;
}

bool key_waiting() {
    return pc_key_available();
}

void delay_ms(uint32_t ms) {
    pc_delay_ms(ms);
}

void copy_to_screen(const uint8_t* cells, size_t byte_count) {
    pc_copy_to_screen(cells, byte_count);
}

void set_text_mode() {
    pc_set_text_mode();
    console.window = ScreenWindow{};
    console.cursor_x = 1;
    console.cursor_y = 1;
    console.text_attr = console.startup_attr;
    sync_hardware_cursor();
}
