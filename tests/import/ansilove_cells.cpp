/*
 * Renders test art with the external ansilove program and reads the resulting PNG back as a grid
 * of character cells. load_ansilove_tables must run first: it renders all 256 characters and 16
 * full blocks to learn each glyph's 8x16 pixel mask and the palette. ansilove_cells then splits
 * each 9-pixel-wide cell into at most two palette colours and builds the mask of the first colour.
 * canonical reduces that mask to a CellLook, so cells that look alike compare equal whatever
 * character and colours drew them.
 */
#include "tests/import/ansilove_cells.h"

#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int CELL_HEIGHT = 16;
// Only the first 8 pixel columns of each cell are read, even in 9-pixel-wide renders.
constexpr int GLYPH_WIDTH = 8;
// PabloDraw's 24-bit colours come out a step off the palette (171 for 170).
constexpr int COLOUR_TOLERANCE = 8;
// Maps ANSI colour order to PC attribute order: ANSI 1 (red) is PC 4, and ANSI 4 (blue) is PC 1.
constexpr int ANSI_TO_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool render(const std::string& dir, const std::string& art, const std::vector<std::string>& options,
            RgbPicture* picture, std::string* error) {
    std::string png = art + ".png";
    std::vector<std::string> args = options;
    // The PNG is written next to the art in dir, and the options come before -o and the input
    // file.
    args.insert(args.end(), {"-o", png, art});
    CommandRun run = run_command(dir, "ansilove", args);
    if (run.exit_code != 0) {
        *error = "ansilove failed on " + art + " (run scripts/install-deps): " + run.stderr_text +
                 run.stdout_text;
        return false;
    }
    return read_png(dir + "/" + png, picture, error);
}

int colour_index(const AnsiloveTables& t, const Rgb& c) {
    // Returns the first palette entry within the tolerance on every channel; -1 means the pixel
    // matches none of the 16.
    for (int i = 0; i < 16; i++) {
        const auto& p = t.palette[i];
        if (std::abs(c.r - p[0]) <= COLOUR_TOLERANCE && std::abs(c.g - p[1]) <= COLOUR_TOLERANCE &&
            std::abs(c.b - p[2]) <= COLOUR_TOLERANCE)
            return i;
    }
    return -1;
}

CellLook canonical(const AnsiloveTables& t, const GlyphMask& mask, int fg, int bg) {
    GlyphMask inverse;
    bool empty = true, full = true;
    for (int y = 0; y < CELL_HEIGHT; y++) {
        inverse[y] = static_cast<uint16_t>(~mask[y] & 0xFF);
        empty = empty && mask[y] == 0;
        full = full && mask[y] == 0xFF;
    }
    // A cell with no ink, or with ink the same colour as its background, is just its background
    // colour, whatever glyph drew it.
    if (empty || fg == bg) return {-1, -1, bg};
    if (full) return {-1, -1, fg};
    // A glyph of -2 marks a cell whose mask, and its inverse, match no character in the font.
    CellLook best{-2, -1, 0};
    auto direct = t.glyph_of.find(mask);
    if (direct != t.glyph_of.end()) best = {direct->second, fg, bg};
    auto flipped = t.glyph_of.find(inverse);
    // An inverted glyph with swapped colours draws the same pixels, so the lower character code is
    // kept and equal cells compare equal.
    if (flipped != t.glyph_of.end() && (best.glyph < 0 || flipped->second < best.glyph))
        best = {flipped->second, bg, fg};
    return best;
}

} // namespace

bool load_ansilove_tables(const std::string& dir, AnsiloveTables* t, std::string* error) {
    // Every character, white on black, 32 a row, as BinaryText.
    std::string cells;
    for (int c = 0; c < 256; c++) {
        cells += static_cast<char>(c);
        cells += '\x0f';
    }
    write_file(dir + "/glyphs.bin", cells);
    RgbPicture sheet;
    // Attribute 0x0F draws every character white on black, 32 to a row, 8 pixels wide.
    if (!render(dir, "glyphs.bin", {"-t", "bin", "-c", "32", "-b", "8"}, &sheet, error))
        return false;
    for (int c = 255; c >= 0; c--) {
        GlyphMask mask{};
        for (int y = 0; y < CELL_HEIGHT; y++) {
            for (int x = 0; x < GLYPH_WIDTH; x++) {
                // The top-left pixel of character c sits at (c % 32) * 8, (c / 32) * 16; for c =
                // 65 that is 8, 32.
                Rgb p = sheet.at((c % 32) * GLYPH_WIDTH + x, (c / 32) * CELL_HEIGHT + y);
                // Any red value over 128 counts as ink; bit 0x80 is the leftmost pixel of the row.
                if (p.r > 128) mask[y] = static_cast<uint16_t>(mask[y] | (0x80 >> x));
            }
        }
        t->mask[c] = mask;
        t->glyph_of[mask] = c; // downwards, so the lowest character wins
    }
    // Every colour through the ANSI renderer itself: full blocks in the eight
    // colours, then the eight bright ones.
    std::string art;
    for (int bright = 0; bright < 2; bright++) {
        for (int a = 0; a < 8; a++)
            art += std::string("\x1b[") + (bright ? "1;" : "0;") + std::to_string(30 + a) + "m\xdb";
    }
    write_file(dir + "/colours.ans", art);
    RgbPicture colours;
    if (!render(dir, "colours.ans", {"-b", "8"}, &colours, error)) return false;
    for (int i = 0; i < 16; i++) {
        // Samples the middle of block i, three pixels in and halfway down, clear of its edges.
        Rgb p = colours.at(i * GLYPH_WIDTH + 3, 8);
        // For example, i = 9 is bright ANSI red 1, stored at PC 4 + 8 = 12.
        int pc = ANSI_TO_PC[i % 8] + (i >= 8 ? 8 : 0);
        t->palette[pc] = {p.r, p.g, p.b};
    }
    return true;
}

CellLook look_of(const AnsiloveTables& t, uint8_t character, int foreground, int background) {
    return canonical(t, t.mask[character], foreground, background);
}

bool ansilove_cells(const AnsiloveTables& t, const std::string& dir, const std::string& art_path,
                    int columns, AnsiloveGrid* grid, std::string* error) {
    // A width of 9 keeps the cell grid aligned with the picture; the column count goes to ansilove
    // only when it differs from the 80 assumed here.
    std::vector<std::string> options = {"-b", "9"};
    if (columns != 80) options.insert(options.end(), {"-c", std::to_string(columns)});
    RgbPicture picture;
    if (!render(dir, art_path, options, &picture, error)) return false;
    // The grid size comes from the picture's own size, so a partial cell at the edge is dropped.
    grid->columns = picture.width / 9;
    grid->rows = picture.height / CELL_HEIGHT;
    grid->cells.clear();
    for (int row = 0; row < grid->rows; row++) {
        for (int column = 0; column < grid->columns; column++) {
            int colour[2] = {-1, -1};
            GlyphMask mask{};
            for (int y = 0; y < CELL_HEIGHT; y++) {
                for (int x = 0; x < GLYPH_WIDTH; x++) {
                    Rgb p = picture.at(column * 9 + x, row * CELL_HEIGHT + y);
                    int c = colour_index(t, p);
                    if (c < 0) {
                        char text[96];
                        std::snprintf(text, sizeof text,
                                      "row %d column %d: colour %d,%d,%d is none of the 16",
                                      row + 1, column + 1, p.r, p.g, p.b);
                        *error = text;
                        return false;
                    }
                    // The colour of the cell's first pixel becomes colour[0] and sets the mask
                    // bits; the first other colour seen is colour[1].
                    if (colour[0] < 0) colour[0] = c;
                    if (c == colour[0]) {
                        mask[y] = static_cast<uint16_t>(mask[y] | (0x80 >> x));
                    } else if (colour[1] < 0 || c == colour[1]) {
                        colour[1] = c;
                    } else {
                        *error = "row " + std::to_string(row + 1) + " column " +
                                 std::to_string(column + 1) + ": three colours in one cell";
                        return false;
                    }
                }
            }
            // A single-colour cell passes the same colour as the background, which canonical turns
            // into a blank of that colour.
            CellLook look = canonical(t, mask, colour[0], colour[1] < 0 ? colour[0] : colour[1]);
            if (look.glyph == -2) {
                *error = "row " + std::to_string(row + 1) + " column " +
                         std::to_string(column + 1) + ": a glyph ansilove's font does not have";
                return false;
            }
            grid->cells.push_back(look);
        }
    }
    return true;
}

std::string describe(const CellLook& look) {
    char text[64];
    // Blank looks print only their background; any other look prints its glyph code in hex with
    // both colours.
    if (look.glyph < 0)
        std::snprintf(text, sizeof text, "blank on %d", look.background);
    else
        std::snprintf(text, sizeof text, "0x%02X in %d on %d", look.glyph, look.foreground,
                      look.background);
    return text;
}
