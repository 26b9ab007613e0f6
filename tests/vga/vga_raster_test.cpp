/*
 * Checks vga_raster, which turns a VgaText (cells, DAC table and cursor registers) into an RGB
 * picture of 9x16 pixels per cell, 720 pixels wide for 80 columns. It also checks the 70 Hz blink
 * timing that feeds it. Machine puts one cell on a BlankScreen and reads pixels relative to that
 * cell.
 */
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/vga/vga_font.h"
#include "platform/vga/vga_raster.h"
#include "tests/vga/blank_screen.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Pixel {
    uint8_t r, g, b;
    bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "rgb(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << ")";
}

// These are the default DAC's colours in 8 bits: colours 1, 4, 6, 14 and 15 as the tests use them.
constexpr Pixel BLACK{0, 0, 0}, WHITE{255, 255, 255}, YELLOW{255, 255, 85}, RED{170, 0, 0},
    BROWN{170, 85, 0}, BLUE{0, 0, 170};

// A blank screen whose cell under test stands at column 2, row 2.
struct Machine : BlankScreen {
    // Byte (SCREEN_COLUMNS + 1) * 2 is the character of column 2, row 2; the next byte is its
    // attribute.
    void put(uint8_t ch, uint8_t attr) {
        cells[(SCREEN_COLUMNS + 1) * 2] = ch;
        cells[(SCREEN_COLUMNS + 1) * 2 + 1] = attr;
    }
    // Pixel (x, y) of the cell under test.
    Pixel at(int x, int y, VgaBlink blink = {}) const { return at(vga_raster(text, blink), x, y); }
    // One cell down and one cell right, three bytes a pixel, so (0, 0) is the tested cell's
    // top-left pixel.
    static Pixel at(const ScreenPicture& picture, int x, int y) {
        size_t offset = (static_cast<size_t>(VGA_CELL_HEIGHT_PX + y) * picture.width_px +
                         VGA_CELL_WIDTH_PX + x) *
                        3;
        return {picture.rgb[offset], picture.rgb[offset + 1], picture.rgb[offset + 2]};
    }
};

struct RasterCase {
    const char* name;
    uint8_t ch;
    uint8_t attr;
    uint8_t cursor_start; // the cursor stands on the cell under test
    VgaBlink blink;
    int x, y; // in the cell
    Pixel expected;
};

constexpr VgaBlink BOTH_LIT{true, true};
constexpr VgaBlink CHARS_DARK{false, true};
constexpr VgaBlink CURSOR_DARK{true, false};
constexpr uint8_t NO_CURSOR = CURSOR_OFF_BIT | 0x0D;

// clang-format off
const RasterCase RASTER_CASES[] = {
    // The ninth column: the line characters 0xC0-0xDF repeat the eighth.
    {"full block joins its neighbour",     0xDB, 0x0F, NO_CURSOR, BOTH_LIT, 8, 5, WHITE},
    {"upper half block, top row",          0xDF, 0x0F, NO_CURSOR, BOTH_LIT, 8, 0, WHITE},
    {"upper half block, bottom row",       0xDF, 0x0F, NO_CURSOR, BOTH_LIT, 8, 15, BLACK},
    {"dark shade stays open",              0xB2, 0x1F, NO_CURSOR, BOTH_LIT, 8, 5, BLUE},
    {"glyph pixels in the foreground",     0xDB, 0x0E, NO_CURSOR, BOTH_LIT, 0, 0, YELLOW},
    // Attribute bit 7 blinks the foreground; the background stays one of colours 0-7.
    {"blinking cell, lit phase",           0xDB, 0x8F, NO_CURSOR, BOTH_LIT, 3, 3, WHITE},
    {"blinking cell, dark phase",          0xDB, 0xCF, NO_CURSOR, CHARS_DARK, 3, 3, RED},
    {"blinking ninth column, dark phase",  0xDB, 0x8F, NO_CURSOR, CHARS_DARK, 8, 3, BLACK},
    {"steady cell in the dark phase",      0xDB, 0x4F, NO_CURSOR, CHARS_DARK, 3, 3, WHITE},
    // The cursor: scan lines from the start register's to 14, in the foreground colour.
    {"cursor, line above the start",       ' ', 0x1E, 0x0D, BOTH_LIT, 4, 12, BLUE},
    {"cursor, start line",                 ' ', 0x1E, 0x0D, BOTH_LIT, 4, 13, YELLOW},
    {"cursor, end line, ninth column",     ' ', 0x1E, 0x0D, BOTH_LIT, 8, 14, YELLOW},
    {"cursor, below the end line",         ' ', 0x1E, 0x0D, BOTH_LIT, 4, 15, BLUE},
    {"cursor, a block from line 0",        ' ', 0x1E, 0x00, BOTH_LIT, 0, 0, YELLOW},
    {"cursor, start after the end",        ' ', 0x1E, 0x0F, BOTH_LIT, 4, 15, BLUE},
    {"cursor, off bit",                    ' ', 0x1E, 0x2D, BOTH_LIT, 4, 13, BLUE},
    {"cursor, dark phase",                 ' ', 0x1E, 0x0D, CURSOR_DARK, 4, 13, BLUE},
    {"cursor on a blinking cell's dark phase", ' ', 0x9E, 0x0D, CHARS_DARK, 4, 13, YELLOW},
    {"cursor over a glyph",                0xDB, 0x04, 0x0D, BOTH_LIT, 4, 14, RED},
};
// clang-format on

TEST(VgaRaster, TableOfCells) {
    for (const RasterCase& c : RASTER_CASES) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.put(c.ch, c.attr);
        m.text.cursor_start = c.cursor_start;
        m.text.cursor_column = 2;
        m.text.cursor_row = 2;
        EXPECT_EQ(m.at(c.x, c.y, c.blink), c.expected);
    }
}

// Only 0xC0-0xDF copy the eighth pixel column into the ninth; bit 0 of a font row is that eighth
// pixel, as 0xF0 is the left half. With white on blue, a copied pixel is white and every other
// ninth-column pixel is blue.
TEST(VgaRaster, NinthColumnOfEveryGlyph) {
    for (int ch = 0; ch < 256; ch++) {
        Machine m;
        m.put(static_cast<uint8_t>(ch), 0x1F);
        ScreenPicture picture = vga_raster(m.text);
        bool line_character = ch >= 0xC0 && ch <= 0xDF;
        for (int y = 0; y < VGA_CELL_HEIGHT_PX; y++) {
            bool eighth_lit = VGA_FONT[ch][y] & 1;
            Pixel expected = line_character && eighth_lit ? WHITE : BLUE;
            ASSERT_EQ(m.at(picture, 8, y), expected) << "character " << ch << ", scan line " << y;
        }
    }
}

// Colour 6 comes from DAC entry 20 and bright colours from 56-63, so writing entry 6 changes
// nothing. A 6-bit value v shows as 63 → 255, 42 → 170, 21 → 85, 1 → 4.
TEST(VgaRaster, DacEntryChangeShowsInItsColourOnly) {
    Machine m;
    m.put(0xDC, 0x16); // lower half block: brown on blue
    EXPECT_EQ(m.at(4, 15), BROWN);
    EXPECT_EQ(m.at(4, 0), BLUE);
    // Colour 6 shows DAC entry 20, not 6.
    m.dac[6 * 3] = 63;
    EXPECT_EQ(m.at(4, 15), BROWN);
    m.dac[20 * 3 + 0] = 63;
    m.dac[20 * 3 + 1] = 0;
    m.dac[20 * 3 + 2] = 21;
    EXPECT_EQ(m.at(4, 15), (Pixel{255, 0, 85}));
    m.dac[1 * 3 + 2] = 1; // one step above black
    EXPECT_EQ(m.at(4, 0), (Pixel{0, 0, 4}));
    // Bright colours come from entries 56-63.
    m.put(0xDB, 0x09);
    m.dac[57 * 3 + 0] = 42;
    // Entry 57 keeps green 21 and blue 63, so red raised to 42 yields 170, 85, 255.
    EXPECT_EQ(m.at(4, 4), (Pixel{170, 85, 255}));
}

// The array is zero-filled, so every other cell is black on black; the only lit cell is a yellow
// full block at column 80, row 40. The height is 40 × 16 = 640.
TEST(VgaRaster, TallerPictureAndCursorBeyondIt) {
    std::array<uint8_t, SCREEN_COLUMNS * 40 * 2> cells{};
    cells[(39 * SCREEN_COLUMNS + 79) * 2] = 0xDB;
    cells[(39 * SCREEN_COLUMNS + 79) * 2 + 1] = 0x0E;
    VgaText text;
    text.cells = cells.data();
    text.row_count = 40;
    text.dac = DEFAULT_DAC.data();
    text.cursor_start = 0x00;
    text.cursor_row = 41; // below the picture: nothing drawn, nothing overrun
    ScreenPicture picture = vga_raster(text);
    ASSERT_EQ(picture.width_px, 720);
    ASSERT_EQ(picture.height_px, 640);
    // The last pixel is the ninth column of that cell, lit only because 0xDB is a line character.
    const uint8_t* last = &picture.rgb[picture.rgb.size() - 3];
    EXPECT_EQ((Pixel{last[0], last[1], last[2]}), YELLOW);
    EXPECT_EQ((Pixel{picture.rgb[0], picture.rgb[1], picture.rgb[2]}), BLACK);
}

// Equal pointers show vga_text_of_pc points at pc.screen and pc.dac themselves, and the cursor
// registers come through as set.
TEST(VgaRaster, PcTextCarriesTheRegisters) {
    lucidawn_reset();
    pc.cursor_start = 0x0E;
    pc.cursor_column = 80;
    pc.cursor_row = 25;
    VgaText text = vga_text_of_pc();
    EXPECT_EQ(text.cells, pc.screen);
    EXPECT_EQ(text.dac, pc.dac);
    EXPECT_EQ(text.row_count, SCREEN_ROWS);
    EXPECT_EQ(text.cursor_start, 0x0E);
    EXPECT_EQ(text.cursor_column, 80);
    EXPECT_EQ(text.cursor_row, 25);
}

struct BlinkCase {
    uint64_t ms;
    bool characters_lit;
    bool cursor_lit;
};

// Frames at 70 Hz: the cursor changes every 8 (114.3 ms), characters every 16.
constexpr BlinkCase BLINK_CASES[] = {
    {0, true, true},     {114, true, true},   {115, true, false},
    {228, true, false},  {229, false, true},  {342, false, true},
    {343, false, false}, {457, false, false}, {458, true, true},
};

// A frame is 1000/70 ≈ 14.29 ms. The cursor is lit in frames 0-7 of every 16 and characters in
// frames 0-15 of every 32. So 114 is the cursor's last lit millisecond, 115 its first dark one,
// and the cycle restarts at 458.
TEST(VgaRaster, BlinkPhasesAtSeventyHertz) {
    for (const BlinkCase& c : BLINK_CASES) {
        VgaBlink blink = vga_blink_at_ms(c.ms);
        EXPECT_EQ(blink.characters_lit, c.characters_lit) << c.ms << " ms";
        EXPECT_EQ(blink.cursor_lit, c.cursor_lit) << c.ms << " ms";
    }
}

// The returned time must be the first changed millisecond: next - 1 still matches ms, and next
// does not.
TEST(VgaRaster, NextBlinkChangeIsTheFirstChangedMillisecond) {
    auto same = [](VgaBlink a, VgaBlink b) {
        return a.characters_lit == b.characters_lit && a.cursor_lit == b.cursor_lit;
    };
    uint64_t ms = 0;
    // A phase changes every 8 frames, so 40 steps span 320 frames. Integer division makes 320000 /
    // 70 = 4571, and the first changed millisecond is 4572.
    for (int i = 0; i < 40; i++) {
        uint64_t next = vga_next_blink_change_ms(ms);
        ASSERT_GT(next, ms);
        EXPECT_TRUE(same(vga_blink_at_ms(ms), vga_blink_at_ms(next - 1))) << next;
        EXPECT_FALSE(same(vga_blink_at_ms(next - 1), vga_blink_at_ms(next))) << next;
        ms = next;
    }
    EXPECT_EQ(ms, 40u * 8 * 1000 / 70 + 1); // 320 frames: 4571.4 ms
}

} // namespace
