/*
 * Draws the list box from block characters one cell at a time, moving the cursor to
 * window-relative positions. It then makes the box's cleared interior the active window.
 */
#include "shell/list_frame.h"

#include "screen/builtin_screens.h"
#include "screen/console.h"

namespace {

constexpr uint8_t FULL_BLOCK = 219;
constexpr uint8_t UPPER_HALF_BLOCK = 223;
constexpr uint8_t LOWER_HALF_BLOCK = 220;

constexpr uint8_t SHADOW_ATTR = 0x08;
constexpr uint8_t HIGHLIGHT_ATTR = 0x0F;
constexpr uint8_t FACE_ATTR = 0x7F;
constexpr uint8_t INTERIOR_ATTR = 0x78;

} // namespace

void draw_vertical_bar(int column, int row_a, int row_b, uint8_t attribute) {
    if (row_a == row_b) return;
    console.text_attr = attribute;
    // Runs from row_b toward row_a in either direction: (1, 13, 1) has row_a greater than row_b,
    // so it covers rows 1 to 13 with step 1.
    int step = row_a > row_b ? 1 : -1;
    for (int row = row_b;; row += step) {
        move_cursor(column, row);
        write_char(FULL_BLOCK);
        if (row == row_a) break;
    }
}

void draw_horizontal_line(int column_a, int row, int column_b, uint8_t attribute, bool upper) {
    console.text_attr = attribute;
    if (column_a == column_b) return;
    uint8_t ch = upper ? UPPER_HALF_BLOCK : LOWER_HALF_BLOCK;
    int step = column_a > column_b ? 1 : -1;
    for (int column = column_b;; column += step) {
        move_cursor(column, row);
        write_char(ch);
        if (column == column_a) break;
    }
}

void draw_list_frame() {
    show_main_menu_screen();
    set_window(5, 5, 75, 17);
    console.text_attr = 0;
    clear_window();
    // One column wider than the box, so that writing its right edge never
    // wraps or scrolls.
    set_window(5, 5, 76, 17);
    // In the window (5,5)-(76,17), column 1 is screen column 5 and column 71 is screen column 75.
    draw_vertical_bar(1, 13, 1, SHADOW_ATTR);
    draw_horizontal_line(1, 1, 71, HIGHLIGHT_ATTR, false);
    draw_vertical_bar(71, 2, 13, FACE_ATTR);
    draw_horizontal_line(70, 13, 2, INTERIOR_ATTR, false);
    set_window(6, 6, 74, 16);
    // text_attr is 0x78 from the last line drawn. Keeping bits 0x8F and adding 7 << 4 leaves it
    // 0x78.
    set_text_background(7);
    clear_window();
}
