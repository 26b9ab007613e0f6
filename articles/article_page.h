// The article viewer's page: the text rows under the header.
#pragma once

#include <string_view>

// One line in the current row colour with its colour codes, padded to column 79.
void draw_article_line(std::string_view line);
// top_line brought into range, the 18 rows drawn, the position redrawn.
void draw_page_rows();
// The colour of page row (1 to 18) showing slot; rows 4 to 15 keep the colour
// of the row above (above_color).
int page_row_color(int row, int slot, int above_color);
