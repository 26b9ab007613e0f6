// The 8x16 glyphs of the VGA's text mode, one per code page 437 byte, top row
// first, the leftmost pixel in bit 7. Built from a console font at build time.
#pragma once

#include <cstdint>

constexpr int VGA_GLYPH_WIDTH = 8;
constexpr int VGA_GLYPH_HEIGHT = 16;

extern const uint8_t VGA_FONT[256][VGA_GLYPH_HEIGHT];
