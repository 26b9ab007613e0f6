#include "platform/pc.h"
#include "platform/vga/screen_png.h"
#include "platform/vga/vga_font.h"
#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

int lit_pixels(uint8_t ch) {
    int count = 0;
    for (uint8_t bits : VGA_FONT[ch])
        count += std::popcount(bits);
    return count;
}

TEST(VgaFont, BlocksAndShadesSitWhereCodePage437PutsThem) {
    for (int y = 0; y < VGA_GLYPH_HEIGHT; y++) {
        SCOPED_TRACE("row " + std::to_string(y));
        EXPECT_EQ(VGA_FONT[0xDB][y], 0xFF);              // full block
        EXPECT_EQ(VGA_FONT[0xDD][y], 0xF0);              // left half
        EXPECT_EQ(VGA_FONT[0xDE][y], 0x0F);              // right half
        EXPECT_EQ(VGA_FONT[0xB3][y], VGA_FONT[0xB3][0]); // vertical line, unbroken
        EXPECT_EQ(VGA_FONT[0x00][y], 0);
        EXPECT_EQ(VGA_FONT[0x20][y], 0);
    }
    EXPECT_EQ(VGA_FONT[0xDC][VGA_GLYPH_HEIGHT - 1], 0xFF); // lower half: bottom row lit
    EXPECT_EQ(VGA_FONT[0xDC][0], 0);
    EXPECT_EQ(VGA_FONT[0xDF][0], 0xFF); // upper half: top row lit
    EXPECT_EQ(VGA_FONT[0xDF][VGA_GLYPH_HEIGHT - 1], 0);
    EXPECT_LT(lit_pixels(0xB0), lit_pixels(0xB1)); // light, medium, dark shade
    EXPECT_LT(lit_pixels(0xB1), lit_pixels(0xB2));
    EXPECT_GT(lit_pixels(0xC4), 0);
    EXPECT_LT(lit_pixels(0xC4), 2 * 8 + 1); // horizontal line: one or two rows
}

TEST(VgaFont, LowBytesShowTheirSymbolsNotEachOthers) {
    // Smileys, the two notes and the bar are easy to mix up.
    for (int ch : {0x01, 0x02, 0x0D, 0x0E, 0x16, 0x18, 0x19, 0x41})
        EXPECT_GT(lit_pixels(static_cast<uint8_t>(ch)), 0) << ch;
    EXPECT_GT(lit_pixels(0x02), lit_pixels(0x01)); // the filled smiley
    EXPECT_LT(lit_pixels(0x0D), lit_pixels(0x0E)); // one note, two notes
    EXPECT_NE(std::memcmp(VGA_FONT[0x18], VGA_FONT[0x19], VGA_GLYPH_HEIGHT), 0);
}

Rgb pixel_at(const ScreenPicture& picture, int x, int y) {
    const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width_px + x) * 3];
    return {p[0], p[1], p[2]};
}

class ScreenPng : public testing::Test {
  protected:
    void SetUp() override { reset_machine(); }
    static void put(int column, int row, uint8_t ch, uint8_t attr) {
        pc_cell(column, row)[0] = ch;
        pc_cell(column, row)[1] = attr;
    }
    // Top-left pixel of a cell.
    static int x_of(int column) { return (column - 1) * VGA_CELL_WIDTH_PX; }
    static int y_of(int row) { return (row - 1) * VGA_CELL_HEIGHT_PX; }
};

TEST_F(ScreenPng, ColoursComeFromTheDacScaledToEightBits) {
    put(1, 1, 0xDB, 0x0C);  // bright red: DAC entry 60
    put(2, 1, 0xDB, 0x06);  // brown: DAC entry 20
    put(3, 1, ' ', 0x10);   // blue background: DAC entry 1
    pc.dac[1 * 3 + 2] = 21; // a faded blue
    ScreenPicture picture = vga_raster(vga_text_of_pc());
    ASSERT_EQ(picture.width_px, 720);
    ASSERT_EQ(picture.height_px, 400);
    EXPECT_EQ(pixel_at(picture, x_of(1) + 4, 8), (Rgb{255, 85, 85}));
    EXPECT_EQ(pixel_at(picture, x_of(2) + 4, 8), (Rgb{170, 85, 0}));
    EXPECT_EQ(pixel_at(picture, x_of(3) + 4, 8), (Rgb{0, 0, 85}));
    EXPECT_EQ(pixel_at(picture, x_of(4), 8), (Rgb{0, 0, 0}));
}

TEST_F(ScreenPng, NinthColumnRepeatsOnlyTheLineCharacters) {
    put(1, 1, 0xDB, 0x0F); // full block: line range, joins its neighbour
    put(2, 1, 0xB2, 0x0F); // dark shade: outside it
    put(3, 1, 0xC4, 0x0F); // horizontal line
    put(4, 1, 0xDB, 0x8F); // blinking: shown lit
    ScreenPicture picture = vga_raster(vga_text_of_pc());
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    EXPECT_EQ(pixel_at(picture, x_of(1) + 8, 5), white);
    for (int y = 0; y < VGA_CELL_HEIGHT_PX; y++)
        EXPECT_EQ(pixel_at(picture, x_of(2) + 8, y), black) << y;
    int line_row = 0;
    while (line_row < VGA_GLYPH_HEIGHT && VGA_FONT[0xC4][line_row] == 0)
        line_row++;
    EXPECT_EQ(pixel_at(picture, x_of(3) + 8, line_row), white);
    EXPECT_EQ(pixel_at(picture, x_of(4) + 4, 5), white);
}

TEST_F(ScreenPng, WrittenFileReadsBackAsTheScreen) {
    put(80, 25, 0xDB, 0x0E); // yellow in the bottom-right cell
    std::string path = make_temp_dir("png") + "/screen.png";
    std::string error;
    ASSERT_TRUE(write_screen_png(path, &error)) << error;

    RgbPicture image;
    ASSERT_TRUE(read_png(path, &image, &error)) << error;
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 400);
    EXPECT_EQ(image.at(719, 399), (Rgb{255, 255, 85}));
    EXPECT_EQ(image.at(0, 0), (Rgb{0, 0, 0}));
}

TEST_F(ScreenPng, UnwritablePathIsReported) {
    std::string error;
    EXPECT_FALSE(write_screen_png(make_temp_dir("png") + "/missing/screen.png", &error));
    EXPECT_NE(error.find("screen.png"), std::string::npos);
}

TEST(HeadlessPng, RunEndsWithThePictureOfTheLastScreen) {
    std::string dir = make_temp_dir("run"); // no data files: the run ends at once
    std::string png = dir + "/end.png";
    std::string command =
        "cd '" + dir + "' && " + LUCIDAWN_HEADLESS_EXE + " --png '" + png + "' >/dev/null 2>&1";
    std::system(command.c_str());
    RgbPicture image;
    std::string error;
    ASSERT_TRUE(read_png(png, &image, &error)) << error;
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 400);
}

} // namespace
