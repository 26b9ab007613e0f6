// ansilove's PNGs read back as cells: its glyph bitmaps and its 16 colours are
// taken once from renders of its own (every character of the code page, every
// colour), then each cell of a render is matched to them. A cell is compared
// by its look: the glyph's pixels and the two colours, so a blank and a full
// block of the same colour are one cell, as they are on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using GlyphMask = std::array<uint16_t, 16>; // 8 columns of 16 rows, bit 7 leftmost

// A cell's look: uniform (glyph -1) in its background, or the lowest
// character whose pixels are the foreground.
struct CellLook {
    int glyph = -1;
    int foreground = -1; // PC colours 0-15; -1 for a uniform cell
    int background = 0;
    bool operator==(const CellLook&) const = default;
};

struct AnsiloveTables {
    std::array<GlyphMask, 256> mask{};
    std::map<GlyphMask, int> glyph_of;                // the lowest character with that mask
    std::array<std::array<uint8_t, 3>, 16> palette{}; // PC colour order
};

// Renders the calibration files in dir with ansilove; false with a message.
bool load_ansilove_tables(const std::string& dir, AnsiloveTables* tables, std::string* error);

// The look of a character in two colours, with ansilove's glyphs.
CellLook look_of(const AnsiloveTables& t, uint8_t character, int foreground, int background);

struct AnsiloveGrid {
    int columns = 0;
    int rows = 0;
    std::vector<CellLook> cells; // row by row
};

// ansilove's render of an art file (-b 9, and -c when columns is not 80) read
// back as cells; false with a message when a cell matches no glyph or colour.
bool ansilove_cells(const AnsiloveTables& t, const std::string& dir, const std::string& art_path,
                    int columns, AnsiloveGrid* grid, std::string* error);

std::string describe(const CellLook& look);
