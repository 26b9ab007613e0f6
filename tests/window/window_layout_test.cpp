/*
 * Tests the picture's placement in the window, the window options taken off the command line, and
 * the resampling that shrinks a 720x400 RGB raster. The layout table expects the largest whole
 * multiple of 720x400 (or 720x540 with the 4:3 aspect) that fits, centred, and the whole picture
 * scaled down with its shape kept when even 1x does not fit. parse builds an argv for
 * window_options, and args_of reads back what it leaves for the program. The resample tests build
 * grey rasters with raster_of and read them with grey_at.
 */
#include "platform/window/window_layout.h"
#include "platform/window/window_resample.h"
#include "platform/window_choice.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// One layout check: the window size, whether the picture takes the 4:3 shape, and the rectangle it
// should fill. For 1600x900 with 4:3, 2x would need 1080 rows, so 1x (720x540) is centred at
// (1600-720)/2 = 440, (900-540)/2 = 180.
struct LayoutCase {
    int width, height;
    bool crt_aspect;
    WindowRect expected;
};

// clang-format off
const LayoutCase LAYOUT_CASES[] = {
    {720, 400, false, {0, 0, 720, 400}},
    {1920, 1200, false, {240, 200, 1440, 800}},   // 3x would be 2160 wide
    {1920, 1080, false, {240, 140, 1440, 800}},
    {2160, 1200, false, {0, 0, 2160, 1200}},
    {3840, 2160, false, {120, 80, 3600, 2000}},
    {1439, 1000, false, {359, 300, 720, 400}},    // one pixel short of 2x
    // Smaller than 1x: the whole picture scaled down, its shape kept, centred.
    {700, 380, false, {8, 0, 684, 380}},
    {719, 400, false, {0, 0, 719, 399}},
    {320, 200, false, {0, 11, 320, 178}},
    {200, 400, false, {0, 144, 200, 111}},
    {320, 200, true, {26, 0, 267, 200}},
    {640, 480, true, {0, 0, 640, 480}},
    {0, 0, false, {0, 0, 0, 0}},
    {720, 540, true, {0, 0, 720, 540}},
    {1920, 1200, true, {240, 60, 1440, 1080}},
    {1920, 1080, true, {240, 0, 1440, 1080}},
    {1600, 900, true, {440, 180, 720, 540}},
};
// clang-format on

TEST(WindowLayout, LargestIntegerScaleCentredOrTheWholePictureScaledDown) {
    for (const LayoutCase& c : LAYOUT_CASES) {
        WindowRect r = window_picture_rect(c.width, c.height, c.crt_aspect);
        // The message prints the rectangle field by field, so a failed case shows the numbers it
        // got.
        EXPECT_EQ(r, c.expected) << c.width << "x" << c.height << (c.crt_aspect ? " 4:3" : "")
                                 << ": got " << r.x << "," << r.y << " " << r.width << "x"
                                 << r.height;
    }
}

// 800x600 in 4:3 holds 720x540 at 1x, so nothing shrinks; 720x539 in 4:3 is one row short of 540,
// so the whole picture is scaled down and ends narrower than the raster.
TEST(WindowLayout, OnlyAPictureNarrowerThanTheRasterIsShrunk) {
    EXPECT_FALSE(window_picture_shrunk(window_picture_rect(720, 400, false)));
    EXPECT_FALSE(window_picture_shrunk(window_picture_rect(800, 600, true)));
    EXPECT_TRUE(window_picture_shrunk(window_picture_rect(719, 400, false)));
    EXPECT_TRUE(window_picture_shrunk(window_picture_rect(720, 539, true)));
}

// program_args ends with a nullptr in argv style; that is checked, then only the words before it
// are copied.
std::vector<std::string> args_of(const WindowOptions& options) {
    std::vector<std::string> args;
    EXPECT_EQ(options.program_args.back(), nullptr);
    for (size_t i = 0; i + 1 < options.program_args.size(); i++)
        args.emplace_back(options.program_args[i]);
    return args;
}

// The words and their char pointers live in statics, so they outlive this call; each call replaces
// them, so only the options from the latest parse should be read.
WindowOptions parse(std::vector<std::string> words) {
    static std::vector<std::string> storage;
    storage = std::move(words);
    static std::vector<char*> argv;
    argv.clear();
    for (std::string& w : storage)
        argv.push_back(w.data());
    return window_options(static_cast<int>(argv.size()), argv.data());
}

// The window's own options are taken out wherever they stand, the rest keep their order, and "--"
// is dropped while everything after it is left as it is.
TEST(WindowChoice, WindowOptionsLeaveTheReadersOwnInOrder) {
    WindowOptions o = parse({"lucidawn", "--window", "-v"});
    EXPECT_TRUE(o.window);
    EXPECT_FALSE(o.crt_aspect);
    EXPECT_EQ(args_of(o), (std::vector<std::string>{"lucidawn", "-v"}));

    o = parse({"lucidawn", "-v", "--aspect", "--window"});
    EXPECT_TRUE(o.window);
    EXPECT_TRUE(o.crt_aspect);
    EXPECT_EQ(args_of(o), (std::vector<std::string>{"lucidawn", "-v"}));

    o = parse({"lucidawn", "-v"});
    EXPECT_FALSE(o.window);
    EXPECT_EQ(args_of(o), (std::vector<std::string>{"lucidawn", "-v"}));

    // After "--" everything is the reader's.
    o = parse({"lucidawn", "--window", "--", "--aspect", "-v"});
    EXPECT_TRUE(o.window);
    EXPECT_FALSE(o.crt_aspect);
    EXPECT_EQ(args_of(o), (std::vector<std::string>{"lucidawn", "--aspect", "-v"}));
}

// A picture of the raster's size, each pixel's grey from its place.
template <typename Grey> std::vector<uint8_t> raster_of(Grey grey) {
    // Every channel gets the same grey, row after row, 720 pixels of 3 bytes each.
    std::vector<uint8_t> rgb(720 * 400 * 3);
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 720; x++)
            for (int c = 0; c < 3; c++)
                rgb[(static_cast<size_t>(y) * 720 + x) * 3 + c] = static_cast<uint8_t>(grey(x, y));
    return rgb;
}

// Only the red byte is read, enough for pictures from raster_of, whose three channels are equal.
int grey_at(const std::vector<uint8_t>& rgb, int width, int x, int y) {
    return rgb[(static_cast<size_t>(y) * width + x) * 3];
}

// Averaging pixels of one colour can only give that colour back, so at every size, including 1x1
// and ratios that are not whole, each output pixel must match exactly and the output must hold
// width * height * 3 bytes.
TEST(WindowResample, AColourStaysItselfAtEverySize) {
    std::vector<uint8_t> from(720 * 400 * 3);
    for (size_t i = 0; i < from.size(); i += 3) {
        from[i] = 0xAA;
        from[i + 1] = 0x55;
        from[i + 2] = 0xFF;
    }
    for (auto [width, height] : {std::pair{320, 178}, {719, 399}, {1, 1}, {267, 200}, {600, 450}}) {
        std::vector<uint8_t> to;
        resample_rgb(from.data(), 720, 400, &to, width, height);
        ASSERT_EQ(to.size(), static_cast<size_t>(width) * height * 3);
        for (size_t i = 0; i < to.size(); i += 3)
            ASSERT_EQ((std::array{to[i], to[i + 1], to[i + 2]}),
                      (std::array<uint8_t, 3>{0xAA, 0x55, 0xFF}))
                << width << "x" << height << " at " << i / 3;
    }
}

TEST(WindowResample, HalfTheSizeAveragesEachTwoByTwo) {
    std::vector<uint8_t> from = raster_of([](int x, int y) { return (x * 7 + y * 13) % 256; });
    std::vector<uint8_t> to;
    resample_rgb(from.data(), 720, 400, &to, 360, 200);
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 360; x++) {
            int sum = grey_at(from, 720, 2 * x, 2 * y) + grey_at(from, 720, 2 * x + 1, 2 * y) +
                      grey_at(from, 720, 2 * x, 2 * y + 1) +
                      grey_at(from, 720, 2 * x + 1, 2 * y + 1);
            // (sum + 2) / 4 rounds the mean to the nearest, halves up: a sum of 10 gives 3.
            ASSERT_EQ(grey_at(to, 360, x, y), (sum + 2) / 4) << x << "," << y;
        }
    }
}

// Where the nearest neighbour would keep some pixels whole and drop others,
// the area average keeps every one as its share: dots come out mid grey, and
// a line one pixel wide keeps its light.
TEST(WindowResample, ShrinkingByAnOddFactorDropsNothing) {
    // Each output pixel covers about 2.25x2.25 input pixels (720 / 320 and 400 / 178), so it
    // always mixes black and white dots and lands near 128.
    std::vector<uint8_t> dots = raster_of([](int x, int y) { return (x + y) % 2 ? 255 : 0; });
    std::vector<uint8_t> to;
    resample_rgb(dots.data(), 720, 400, &to, 320, 178);
    for (int y = 0; y < 178; y++)
        for (int x = 0; x < 320; x++)
            ASSERT_NEAR(grey_at(to, 320, x, y), 128, 30) << x << "," << y;

    // A single lit column of 255 must keep its light in each row: 255 * 320 / 720 = 113 in all.
    // Columns 0 and 719 sit at the edges, and 100 and 101 fall at different fractions of an output
    // pixel.
    for (int column : {0, 100, 101, 719}) {
        std::vector<uint8_t> from =
            raster_of([column](int x, int) { return x == column ? 255 : 0; });
        resample_rgb(from.data(), 720, 400, &to, 320, 178);
        for (int y = 0; y < 178; y += 17) {
            int light = 0;
            for (int x = 0; x < 320; x++)
                light += grey_at(to, 320, x, y);
            EXPECT_NEAR(light, 255 * 320 / 720, 2) << "column " << column << ", row " << y;
        }
    }
}

} // namespace
