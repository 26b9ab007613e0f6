// ANSI art as the DOS console drew it: a grid of 80-column rows of cells, each
// a code page 437 glyph with a foreground and a background colour in the PC's
// colour numbers (1 blue, 2 green, 4 red; 8 and up bright).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int ART_COLUMNS = 80;
// The reader's canvas shows rows 1 to 399; the grid keeps no more than that.
constexpr int ART_ROW_LIMIT = 399;

struct ArtCell {
    uint8_t character = ' ';
    uint8_t foreground = 7; // 0-15
    uint8_t background = 0; // 0-15: 8-15 only with iCE colours
    bool blink = false;     // blinking on the DOS console (never with iCE colours)
    bool operator==(const ArtCell&) const = default;
};

// One thing the import changes or drops, with where it happens.
struct ImportNote {
    std::string text;
};

struct ArtGrid {
    int width = ART_COLUMNS;    // the art's own width: it wraps there
    int rows = 0;               // rows the art takes, stored or not
    std::vector<ArtCell> cells; // min(rows, ART_ROW_LIMIT) rows of ART_COLUMNS cells
    std::vector<ImportNote> notes;

    int stored_rows() const { return static_cast<int>(cells.size()) / ART_COLUMNS; }
    const ArtCell& at(int column, int row) const { return cells[row * ART_COLUMNS + column]; }
    ArtCell& at(int column, int row) { return cells[row * ART_COLUMNS + column]; }
};

// Whether the glyph shows no pixel at all (NUL, blank, 0xFF): such a cell is
// its background colour alone.
constexpr bool blank_glyph(uint8_t character) {
    return character == 0 || character == ' ' || character == 0xFF;
}
