// Writing a grid back in the reader's dialect: every attribute change is
// drawn right by the reader's interpreter, random grids come out cell for
// cell, and the data file's rules hold.
#include "gallery/ansi_canvas.h"
#include "platform/frontend.h"
#include "screen/console.h"
#include "tools/import/dialect_writer.h"
#include "tools/import/picture_import.h"
#include "tools/import/reader_check.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// The attribute of the cell the reader draws after going from one attribute
// to another with rendition_codes.
uint8_t drawn_attribute(uint8_t from, uint8_t to) {
    // The body homes the cursor, draws 'a' in the "from" attribute as reached from light grey (7),
    // then 'b' after the codes from "from" to "to". The 'b' therefore shows whether the change
    // itself is right, not just the codes from the start. The trailing 0xA1 ends the body, as it
    // ends each picture in PICS.DAT.
    std::string body = "\x1b[H";
    std::string first = rendition_codes(7, from);
    if (!first.empty()) body += "\x1b[" + first + "m";
    body += "a";
    std::string change = rendition_codes(from, to);
    if (!change.empty()) body += "\x1b[" + change + "m";
    body += "b\xa1";
    // The gallery, the bold flag and the text attribute are reset for every pair, so a bold or
    // colour left by the previous pair cannot leak into this one.
    init_gallery();
    interpreter.bold = false;
    console.text_attr = 7;
    draw_body_from_memory(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    // The cell at column 2 of row 1 holds the 'b'; element 1 is its attribute byte.
    return canvas_cell(2, 1)[1];
}

// All 128 × 128 pairs of attributes with bit 7 clear, 16384 draws. ASSERT stops at the first wrong
// pair instead of reporting thousands.
TEST(DialectWriter, EveryAttributeChangeIsDrawnExactly) {
    lucidawn_reset();
    for (int from = 0; from < 128; from++) {
        for (int to = 0; to < 128; to++) {
            ASSERT_EQ(drawn_attribute(static_cast<uint8_t>(from), static_cast<uint8_t>(to)), to)
                << "from " << from << " to " << to << ": " << rendition_codes(from, to);
        }
    }
}

// Worked cases on the PC attribute layout: 0x0C is light red on black, so bold plus red 31; 0x0F
// keeps grey 7 and needs only bold; 0x17 changes only the background to blue, 44. From 0x1E to
// 0x1C, bold and the blue background stay, so 31 alone. From 0x1E, a reset alone reaches 0x07.
TEST(DialectWriter, AttributeChangesAreTheShortest) {
    EXPECT_EQ(rendition_codes(0x07, 0x07), "");
    EXPECT_EQ(rendition_codes(0x07, 0x0C), "1;31");
    EXPECT_EQ(rendition_codes(0x07, 0x0F), "1");
    EXPECT_EQ(rendition_codes(0x07, 0x17), "44");
    EXPECT_EQ(rendition_codes(0x0C, 0x04), "0;31"); // only a reset turns bold off
    EXPECT_EQ(rendition_codes(0x1E, 0x07), "0");
    EXPECT_EQ(rendition_codes(0x1E, 0x1C), "31");
}

// The row count can exceed ART_ROW_LIMIT while cells are kept only for the stored rows, as in a
// tall drawn grid. The glyph pool favours spaces and includes 0, 0xFF, the marker bytes 0x9F and
// 0xA0, 0xA1 and control glyphs, all bytes the writer must handle specially.
ArtGrid random_grid(std::mt19937& random, int rows) {
    ArtGrid g;
    g.rows = rows;
    g.cells.resize(static_cast<size_t>(std::min(rows, ART_ROW_LIMIT)) * ART_COLUMNS);
    const uint8_t glyphs[] = {' ',  ' ',  ' ',  0,    0xFF, 'a', 0xDB,
                              0xB0, 0x9F, 0xA0, 0xA1, 0x07, 0x10};
    for (ArtCell& cell : g.cells) {
        // sizeof on a uint8_t array is its element count, 13.
        cell.character = glyphs[random() % sizeof glyphs];
        cell.foreground = static_cast<uint8_t>(random() % 16);
        // Mostly black backgrounds, so rows hold runs to pass over.
        cell.background = static_cast<uint8_t>(random() % 3 == 0 ? random() % 16 : 0);
        cell.blink = random() % 10 == 0;
    }
    return g;
}

TEST(DialectWriter, RandomGridsAreDrawnAsMeantByTheReader) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(1996);
    for (int round = 0; round < 30; round++) {
        // Heights of 1-60 rows give grids both shorter and taller than one 25-row view.
        ArtGrid g = random_grid(random, 1 + static_cast<int>(random() % 60));
        DialectPicture p = write_reader_dialect(g);
        // check_with_reader returns an empty string when the reader draws the picture as expected,
        // and a description otherwise.
        EXPECT_EQ(check_with_reader(p), "") << "round " << round;
    }
}

TEST(DialectWriter, TheBodyKeepsTheDataFileRules) {
    std::mt19937 random(437);
    ArtGrid g = random_grid(random, 40);
    // Markers in the first column of many rows.
    for (int row = 0; row < 40; row += 2)
        g.at(0, row) = {static_cast<uint8_t>(row % 4 ? 0x9F : 0xA0), 7, 0, false};
    DialectPicture p = write_reader_dialect(g);
    const std::string& body = p.body;
    // rfind with position 0 is a starts-with test.
    EXPECT_EQ(body.rfind("\x1b[H", 0), 0u) << "a cursor placement first";
    EXPECT_EQ(body.find('\xa1'), std::string::npos);
    EXPECT_EQ(body.find('\x1a'), std::string::npos);
    // Every CR must be followed by LF, and no line may begin with 0x9F or 0xA0, even though the
    // grid puts those glyphs in column 1. The import test shows those bytes at a line start mark a
    // title and a byline.
    for (size_t cr = body.find('\r'); cr != std::string::npos; cr = body.find('\r', cr + 1)) {
        ASSERT_EQ(body[cr + 1], '\n') << "CR LF line ends";
        if (cr + 2 < body.size()) {
            EXPECT_NE(body[cr + 2], '\x9f');
            EXPECT_NE(body[cr + 2], '\xa0');
        }
    }
    EXPECT_EQ(check_with_reader(p), "");
}

TEST(DialectWriter, TallArtIsCutAtTheCanvas) {
    std::mt19937 random(500);
    ArtGrid g = random_grid(random, 500);
    DialectPicture p = write_reader_dialect(g);
    // The 500-row grid keeps 399 rows; the height is one more than the rows shown, as with 26 for
    // 25 below.
    EXPECT_EQ(p.art_rows, 399);
    EXPECT_EQ(p.height, 400); // the last view shows rows 375-399
    ASSERT_FALSE(p.notes.empty());
    EXPECT_EQ(p.notes[0].text,
              "the art has 500 rows; rows 400-500 are cut (the reader's canvas holds 399)");
    EXPECT_EQ(check_with_reader(p), "");
}

TEST(DialectWriter, ShortArtBlanksTheWholeFirstView) {
    ArtGrid g;
    g.rows = 3;
    g.cells.resize(3 * ART_COLUMNS);
    g.at(5, 2).character = 'x';
    DialectPicture p = write_reader_dialect(g);
    // Three rows of art still produce a full blank 25-row view.
    EXPECT_EQ(p.height, 26);
    EXPECT_EQ(p.expected.rows, 25);
    EXPECT_EQ(check_with_reader(p), "");
}

TEST(DialectWriter, WhatCannotShowIsNamed) {
    ArtGrid g;
    g.rows = 4;
    g.cells.resize(4 * ART_COLUMNS);
    g.at(2, 0) = {0xA1, 7, 0, false};
    g.at(0, 1) = {'i', 7, 12, false}; // an iCE background
    g.at(0, 2) = {'i', 7, 9, false};
    g.at(4, 3) = {'b', 7, 1, true}; // blinking
    DialectPicture p = write_reader_dialect(g);
    // One note each for the bright backgrounds, the blinking cell and glyph 0xA1, in that order.
    ASSERT_EQ(p.notes.size(), 3u);
    EXPECT_EQ(p.notes[0].text, "iCE colours: the bright backgrounds of rows 2-3 are shown in their "
                               "normal shade (the reader's text mode blinks instead)");
    EXPECT_EQ(
        p.notes[1].text,
        "blinking cells of row 4 stand still: a picture's renditions cannot set the blink bit");
    uint8_t stand_in = nearest_writable_glyph(0xA1);
    EXPECT_TRUE(writable_glyph(stand_in));
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "glyph 0xA1 cannot stand in a picture body; 0x%02X, the nearest glyph, is drawn "
                  "instead at row 1 column 3",
                  stand_in);
    EXPECT_EQ(p.notes[2].text, expected);
    // Expected bytes hold two per cell, character then attribute, 80 cells a row. Column 3 of row
    // 1 is cell 2, and its character byte sits at index 4.
    EXPECT_EQ(p.expected.bytes[(0 * 80 + 2) * 2], stand_in);
    // Background 12 is shown as 12 - 8 = 4 under foreground 7, giving attribute 0x47.
    EXPECT_EQ(p.expected.bytes[(1 * 80 + 0) * 2 + 1], 0x47); // red, not light red
    EXPECT_EQ(check_with_reader(p), "");
}

TEST(DialectWriter, RowListsJoinRuns) {
    EXPECT_EQ(row_list({1}), "1");
    // Consecutive rows join into a range; single rows stand alone.
    EXPECT_EQ(row_list({1, 2, 3, 7, 9, 10}), "1-3, 7, 9-10");
}

} // namespace

namespace {

// Random bytes, heavy on escape sequences and control bytes: the import
// either makes a picture the reader draws as meant (import_picture proves it
// before returning) or refuses the file cleanly.
TEST(PictureImport, RandomArtImportsOrIsRefused) {
    std::mt19937 random(1990);
    // The pieces are fragments of escape sequences, so random joins make both valid and broken
    // sequences.
    const std::string pieces[] = {"\x1b[", ";",  "m",  "H",  "A",    "B",    "C",    "D",
                                  "s",     "u",  "K",  "J",  "2J",   "5",    "1",    "7",
                                  "\r\n",  "\n", "\r", "\t", "\xa1", "\x9f", "\xa0", "\xdb",
                                  "x",     " ",  "44", "99", "t",    "?7h"};
    for (int round = 0; round < 40; round++) {
        std::string art;
        int length = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < length; i++)
            art += pieces[random() % std::size(pieces)];
        std::vector<uint8_t> bytes(art.begin(), art.end());
        ImportedPicture picture;
        std::string error;
        ImportOptions options;
        // Odd rounds import with iCE colours on.
        options.ice = round % 2 == 1;
        if (!import_picture("random.ans", bytes, options, &picture, &error)) {
            // Every refusal must name a byte offset.
            EXPECT_EQ(error.rfind("byte ", 0), 0u) << error;
        }
    }
}

} // namespace
