// The shaded box of the title lists, drawn over the main menu picture.
#pragma once

#include <cstdint>

// Draws the box and leaves its interior (screen columns 6-74, rows 6-16) as
// the active window, cleared, with text_attr 0x78.
void draw_list_frame();
// Full blocks in column, from row_b to row_a inclusive; nothing when they are
// equal.
void draw_vertical_bar(int column, int row_a, int row_b, uint8_t attribute);
// Half-blocks (upper or lower) along row, from column_b to column_a
// inclusive; nothing when they are equal.
void draw_horizontal_line(int column_a, int row, int column_b, uint8_t attribute, bool upper);
