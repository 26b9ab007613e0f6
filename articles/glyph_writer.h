// Writing data-file bytes to the screen as glyphs.
#pragma once

#include <cstdint>
#include <string_view>

// Like write_char, but the console's control bytes (bell, backspace, line feed,
// carriage return) are stored in their cell and shown as glyphs: a data file's
// bytes never move the cursor or sound the bell.
void write_glyph(uint8_t byte);
void write_glyphs(std::string_view text);
