/*
 * Plays a byte stream of ANSI art into an ArtGrid, as a console with a cursor would. Printable
 * bytes are drawn with the current colours, CR, LF and TAB move the cursor, and ESC[ control
 * sequences are parsed in draw_dos_art and dispatched by perform to cursor moves, erases,
 * renditions, saved positions and 24-bit colours. Console holds the cursor, the rendition state
 * and the counters for notes; current_cell turns that state into a cell, and cell_at grows the
 * grid row by row. Unknown sequences, colours far from the palette and a sequence cut short at the
 * end become notes on the grid.
 */
#include "tools/import/dos_console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Indexed by PC colour number: bit 0 is blue, bit 1 green, bit 2 red and bit 3 bright.
const uint8_t PC_PALETTE_RGB[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// Squared RGB distance to each entry; the first minimum wins, so ties go to the lower number.
// Example: (200, 100, 0) is 1125 from colour 6 and 10900 from colour 4, so the result is 6.
int nearest_pc_colour(int red, int green, int blue) {
    int best = 0;
    long best_distance = -1;
    for (int c = 0; c < 16; c++) {
        long dr = red - PC_PALETTE_RGB[c][0], dg = green - PC_PALETTE_RGB[c][1],
             db = blue - PC_PALETTE_RGB[c][2];
        long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = c;
            best_distance = distance;
        }
    }
    return best;
}

namespace {

constexpr uint8_t LF = 10;
constexpr uint8_t CR = 13;
constexpr uint8_t TAB = 9;
constexpr uint8_t ESC = 27;
constexpr int TAB_STOP = 8;
// A cursor row far below anything the canvas keeps, so arithmetic never
// overflows on absurd moves.
constexpr long ROW_CEILING = 1000000;
// Values are capped at 9999 while digits accumulate, and at most 16 parameters are kept per
// sequence.
constexpr int PARAM_MAX = 9999;
constexpr int MAX_PARAMS = 16;
// How close a 24-bit colour must be to a palette colour to pass unremarked.
constexpr int CLOSE_CHANNEL = 8;

// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white)
// as PC colours.
constexpr int ANSI_TO_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Cursor, rendition and note state shared by every handler while one file is drawn. options points
// at draw_dos_art's copy with the width already clamped.
struct Console {
    const ConsoleOptions* options = nullptr;
    ArtGrid* grid = nullptr;
    long column = 0; // 0 to width; width is past the edge: the next byte wraps first
    long row = 0;
    long saved_column = 0;
    long saved_row = 0;
    // The bright bit is kept apart, in bold for the foreground and, with iCE colours, in blink for
    // the background.
    int foreground = 7; // 0-7
    int background = 0; // 0-7
    bool bold = false;
    bool blink = false;
    bool invert = false;
    int foreground_24 = -1; // a PC colour from a 24-bit colour sequence, or none
    int background_24 = -1;
    // Sequences perform did not handle, counted, with the byte offset of the first one, for a
    // single note.
    long unknown_count = 0;
    size_t first_unknown = 0;
    // Holds at most four notes; later far colours are not reported.
    std::vector<std::string> far_colours;
};

// Bold adds 8 to the foreground, and blink adds 8 to the background with iCE, otherwise setting
// the cell's blink flag. Inverse ignores 24-bit colours: bold red (12) on blue (1) becomes bright
// blue (9) on red (4). min keeps an iCE background plus the bright bit within 15.
ArtCell current_cell(const Console& c, uint8_t character) {
    ArtCell cell;
    cell.character = character;
    int fg = c.foreground + (c.bold ? 8 : 0);
    int bg = c.background + (c.blink && c.options->ice ? 8 : 0);
    if (c.invert) {
        // Inverse keeps the brightness with the foreground.
        cell.background = static_cast<uint8_t>(fg % 8);
        cell.foreground = static_cast<uint8_t>(std::min(bg + (fg & 8), 15));
    } else {
        cell.foreground = static_cast<uint8_t>(c.foreground_24 >= 0 ? c.foreground_24 : fg);
        cell.background = static_cast<uint8_t>(c.background_24 >= 0 ? c.background_24 : bg);
    }
    cell.blink = c.blink && !c.options->ice;
    return cell;
}

// The cell at column, row, growing the grid; nullptr below the rows it keeps.
ArtCell* cell_at(Console& c, long column, long row) {
    // Rows at or past the limit are not stored, though mark_row may still count them. New cells
    // from resize are default ArtCells.
    if (row >= ART_ROW_LIMIT) return nullptr;
    ArtGrid& g = *c.grid;
    size_t needed = static_cast<size_t>(row + 1) * ART_COLUMNS;
    if (g.cells.size() < needed) g.cells.resize(needed);
    return &g.cells[static_cast<size_t>(row) * ART_COLUMNS + column];
}

// Counts the art's extent even past ART_ROW_LIMIT; the writer reports those rows as cut.
void mark_row(Console& c, long row) {
    c.grid->rows = static_cast<int>(std::max<long>(c.grid->rows, row + 1));
}

// The column advances even when nothing is stored, and reaching width leaves a wrap pending for
// the main loop.
void put(Console& c, uint8_t character) {
    if (c.column < c.options->width) {
        if (ArtCell* cell = cell_at(c, c.column, c.row)) *cell = current_cell(c, character);
        mark_row(c, c.row);
    }
    c.column++;
}

// Erases columns [from, to) of a row with the current colours; a coloured
// erase makes the row part of the art.
void erase(Console& c, long row, long from, long to) {
    // The blank takes the current colours, so inverse or a background colours it. An uncoloured
    // erase touches only rows already in the art, so clearing below the art never lengthens it.
    ArtCell blank = current_cell(c, ' ');
    bool coloured = blank.background != 0;
    for (long column = from; column < to && column < c.options->width; column++) {
        ArtCell* cell = row < c.grid->rows || coloured ? cell_at(c, column, row) : nullptr;
        if (cell) *cell = blank;
    }
    if (coloured && from < to) mark_row(c, row);
}

// Mode 0 erases from the cursor to the art's last row, mode 1 from the top to the cursor
// inclusive, and mode 2 everything. Any other mode does nothing.
void erase_display(Console& c, int mode) {
    long width = c.options->width;
    if (mode == 2) {
        // Everything goes, and the cursor goes home.
        c.grid->cells.clear();
        c.grid->rows = 0;
        c.column = c.row = 0;
        return;
    }
    long last = c.grid->rows;
    if (mode == 0) {
        erase(c, c.row, c.column, width);
        for (long row = c.row + 1; row < last; row++)
            erase(c, row, 0, width);
    } else if (mode == 1) {
        for (long row = 0; row < c.row; row++)
            erase(c, row, 0, width);
        erase(c, c.row, 0, c.column + 1);
    }
}

// Handles 0, 1, 5, 7, 27, 30-37 and 40-47; any other code, such as 22 or 39, is ignored without a
// note. A missing parameter (-1) counts as 0.
void select_rendition(Console& c, const std::vector<int>& params) {
    // An empty list is a reset, as ESC[0m.
    std::vector<int> codes = params.empty() ? std::vector<int>{0} : params;
    for (int v : codes) {
        if (v < 0) v = 0;
        if (v == 0) {
            c.foreground = 7;
            c.background = 0;
            c.bold = c.blink = c.invert = false;
            c.foreground_24 = c.background_24 = -1;
        } else if (v == 1) {
            // Bold brightens the palette colour, so any 24-bit foreground is dropped. Code 5 does
            // the same for the background, which blink brightens with iCE.
            c.bold = true;
            c.foreground_24 = -1;
        } else if (v == 5) {
            c.blink = true;
            c.background_24 = -1;
        } else if (v == 7) {
            c.invert = true;
        } else if (v == 27) {
            c.invert = false;
        } else if (v >= 30 && v <= 37) {
            c.foreground = ANSI_TO_PC[v - 30];
            c.foreground_24 = -1;
        } else if (v >= 40 && v <= 47) {
            c.background = ANSI_TO_PC[v - 40];
            c.background_24 = -1;
        }
    }
}

// PabloDraw's 24-bit colours: ESC[0;R;G;Bt the background, ESC[1;R;G;Bt the
// foreground; black stands for "none", leaving the palette colour.
void true_colour(Console& c, const std::vector<int>& params, size_t offset) {
    // Accepts only the 0 and 1 forms with R, G and B present. Channels are clamped to 0-255, so an
    // empty one (-1) becomes 0.
    if (params.size() < 4 || (params[0] != 0 && params[0] != 1)) return;
    int r = std::clamp(params[1], 0, 255), g = std::clamp(params[2], 0, 255),
        b = std::clamp(params[3], 0, 255);
    int colour = -1;
    if (r != 0 || g != 0 || b != 0) {
        colour = nearest_pc_colour(r, g, b);
        const uint8_t* p = PC_PALETTE_RGB[colour];
        // A colour more than 8 off in any channel from its nearest entry is noted with the
        // sequence's byte offset.
        if (std::abs(r - p[0]) > CLOSE_CHANNEL || std::abs(g - p[1]) > CLOSE_CHANNEL ||
            std::abs(b - p[2]) > CLOSE_CHANNEL) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "byte %zu: 24-bit colour #%02x%02x%02x shown as the nearest of the 16",
                          offset, r, g, b);
            if (c.far_colours.size() < 4) c.far_colours.emplace_back(text);
        }
    }
    if (params[0] == 0)
        c.background_24 = colour;
    else
        c.foreground_24 = colour;
}

// Missing (-1) and zero values both take the fallback, so ESC[0A moves one row, as ESC[A does.
int param(const std::vector<int>& params, size_t i, int fallback) {
    return i < params.size() && params[i] > 0 ? params[i] : fallback;
}

void perform(Console& c, uint8_t final, bool private_mode, const std::vector<int>& params,
             size_t offset) {
    long width = c.options->width;
    // Private sequences other than h and l fall through and are counted as unknown.
    if (private_mode) {
        // ESC[?7h and kin: modes of the terminal, nothing to draw.
        if (final == 'h' || final == 'l') return;
    } else {
        switch (final) {
            case 'A': c.row = std::max(0L, c.row - param(params, 0, 1)); return;
            case 'B': c.row = std::min(ROW_CEILING, c.row + param(params, 0, 1)); return;
            // Past the right edge the next byte wraps first, as after the last column.
            case 'C': c.column = std::min(width, c.column + param(params, 0, 1)); return;
            case 'D':
                c.column = std::max(0L, std::min(c.column, width) - param(params, 0, 1));
                return;
            case 'H':
            case 'f':
                // The 1-based parameters become 0-based, and the column is capped at the last one:
                // ESC[5;200H gives row 4 and column width - 1.
                c.row = std::min<long>(ROW_CEILING, param(params, 0, 1) - 1);
                c.column = std::min<long>(width, param(params, 1, 1)) - 1;
                return;
            case 'J': erase_display(c, params.empty() ? 0 : params[0]); return;
            case 'K': {
                int mode = params.empty() ? 0 : params[0];
                if (mode == 0) erase(c, c.row, c.column, width);
                if (mode == 1) erase(c, c.row, 0, c.column + 1);
                if (mode == 2) erase(c, c.row, 0, width);
                return;
            }
            case 'm': select_rendition(c, params); return;
            // Only one position is kept; a second ESC[s overwrites it.
            case 's':
                c.saved_column = c.column;
                c.saved_row = c.row;
                return;
            case 'u':
                c.column = c.saved_column;
                c.row = c.saved_row;
                return;
            case 't': true_colour(c, params, offset); return;
            case 'h':
            case 'l': return;
            default: break;
        }
    }
    // Reached for every final byte not handled above.
    if (c.unknown_count++ == 0) c.first_unknown = offset;
}

} // namespace

// The width is clamped to 1-80 in a local copy that Console reads throughout, and the grid records
// the same width.
ArtGrid draw_dos_art(const uint8_t* bytes, size_t length, const ConsoleOptions& options) {
    ArtGrid grid;
    grid.width = std::clamp(options.width, 1, ART_COLUMNS);
    ConsoleOptions clamped = options;
    clamped.width = grid.width;
    Console c;
    c.options = &clamped;
    c.grid = &grid;
    size_t i = 0;
    while (i < length) {
        // A wrap pending at column width happens before the next byte, whatever it is. So after a
        // full row, CR LF moves two rows down: the wrap takes one row and the LF the other.
        if (c.column >= clamped.width) {
            c.column = 0;
            c.row = std::min(ROW_CEILING, c.row + 1);
        }
        uint8_t b = bytes[i];
        if (b == LF) {
            c.row = std::min(ROW_CEILING, c.row + 1);
            c.column = 0;
        } else if (b == CR) {
            c.column = 0;
        } else if (b == TAB) {
            // Moves to the next multiple of 8 (e.g. from 13 to 16), but never past width.
            c.column = std::min<long>(clamped.width, (c.column / TAB_STOP + 1) * TAB_STOP);
        } else if (b == ESC) {
            if (i + 1 < length && bytes[i + 1] == '[') {
                // Parameter bytes 0x30-0x3F, intermediates 0x20-0x2F, a final
                // byte 0x40-0x7E; anything else abandons the sequence there.
                size_t start = i;
                size_t j = i + 2;
                // A first byte among '<', '=', '>' and '?' marks a private sequence; that byte is
                // then passed over like any other non-digit parameter byte.
                bool private_mode = j < length && bytes[j] >= 0x3C && bytes[j] <= 0x3F;
                std::vector<int> params;
                int value = -1;
                // Digits build a value, and ';' ends one, pushing -1 when it had no digits.
                // Example: ESC[1;;5m gives {1, -1, 5}.
                while (j < length && bytes[j] >= 0x30 && bytes[j] <= 0x3F) {
                    uint8_t p = bytes[j];
                    if (p >= '0' && p <= '9') {
                        value = std::min(PARAM_MAX, (value < 0 ? 0 : value) * 10 + (p - '0'));
                    } else if (p == ';') {
                        if (params.size() < MAX_PARAMS) params.push_back(value);
                        value = -1;
                    }
                    j++;
                }
                // With no digits and no ';', the list stays empty, which the handlers read as
                // their default; ESC[;m gives {-1, -1}.
                if (value >= 0 || !params.empty()) {
                    if (params.size() < MAX_PARAMS) params.push_back(value);
                }
                while (j < length && bytes[j] >= 0x20 && bytes[j] <= 0x2F)
                    j++;
                // A sequence that runs into the end of the input stops the drawing, with a note.
                if (j >= length) {
                    grid.notes.push_back({"byte " + std::to_string(start) +
                                          ": a control sequence cut short by the end of the art"});
                    break;
                }
                if (bytes[j] >= 0x40 && bytes[j] <= 0x7E) {
                    perform(c, bytes[j], private_mode, params, start);
                    i = j + 1;
                } else {
                    // Not a sequence after all: its bytes are drawn from here on.
                    i = j;
                }
                // continue skips the i++, so the byte at j is read next; the ESC, '[' and
                // parameter bytes before it are not drawn.
                continue;
            }
            // ESC before anything but '[' is dropped; the next byte is drawn.
        } else {
            put(c, b);
        }
        i++;
    }
    // Unknown sequences make one note with the first offset and the total; the far-colour notes
    // follow.
    if (c.unknown_count > 0) {
        grid.notes.push_back({"byte " + std::to_string(c.first_unknown) + ": " +
                              std::to_string(c.unknown_count) +
                              " control sequence(s) the console does not know, ignored"});
    }
    for (std::string& text : c.far_colours)
        grid.notes.push_back({std::move(text)});
    return grid;
}
