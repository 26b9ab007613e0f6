// ANSI art drawn the way the DOS console's ANSI driver draws it, into an
// unbounded grid of rows (the art, not a 25-row screen): characters wrap at
// the art's width, LF starts a new row, CR returns to its first column, TAB
// goes to the next multiple of 8, and the control sequences that art uses
// (cursor moves that stop at the edges, save and restore, erase, colours)
// act; any other sequence is read whole and ignored. Where the console and the
// art scene's renderer ansilove part ways, docs/IMPORT.md says which is
// followed.
#pragma once

#include "tools/import/art_grid.h"

#include <cstddef>
#include <cstdint>

struct ConsoleOptions {
    int width = ART_COLUMNS; // 1 to 80
    bool ice = false;        // blink is a bright background
};

// Draws the art bytes (without SAUCE and Ctrl-Z) into a grid.
ArtGrid draw_dos_art(const uint8_t* bytes, size_t length, const ConsoleOptions& options);

// The PC's 16 colours as 8-bit red, green and blue.
extern const uint8_t PC_PALETTE_RGB[16][3];
// The PC colour nearest to a 24-bit colour.
int nearest_pc_colour(int red, int green, int blue);
