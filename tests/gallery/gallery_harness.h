// Bytes in, canvas and cursor out: the shared harness of the gallery tests.
#pragma once

#include "gallery/ansi_canvas.h"

#include <cstdint>
#include <string>
#include <string_view>

// A fresh machine, canvas and interpreter, with text_attr 7 as a picture
// starts with.
void reset_gallery(std::string_view keys = "");

// Draws bytes as one picture body (the end mark is not added).
void draw(std::string_view bytes);

// The character and attribute of a canvas cell.
uint8_t canvas_char(int column, int row);
uint8_t canvas_attr(int column, int row);
// Characters of a canvas row from column 1 to to_column, 0 bytes as '.'.
std::string canvas_text(int row, int to_column = 80);

// A picture file's bytes: title, artist and separator lines, then the body.
std::string picture_record(std::string_view title, std::string_view artist, std::string_view body);
// A body of rows numbered lines: "row 1", "row 2", ... each followed by CR LF,
// then the end mark; it ends with the cursor on row rows + 1.
std::string numbered_rows_body(int rows);
