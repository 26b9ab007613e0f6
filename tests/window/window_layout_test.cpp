#include "platform/window/window_layout.h"
#include "platform/window_choice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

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
    {700, 380, false, {-10, -10, 720, 400}},     // smaller than 1x: cropped evenly
    {720, 540, true, {0, 0, 720, 540}},
    {1920, 1200, true, {240, 60, 1440, 1080}},
    {1920, 1080, true, {240, 0, 1440, 1080}},
    {1600, 900, true, {440, 180, 720, 540}},
};
// clang-format on

TEST(WindowLayout, LargestIntegerScaleCentred) {
    for (const LayoutCase& c : LAYOUT_CASES) {
        WindowRect r = window_picture_rect(c.width, c.height, c.crt_aspect);
        EXPECT_EQ(r, c.expected) << c.width << "x" << c.height << (c.crt_aspect ? " 4:3" : "")
                                 << ": got " << r.x << "," << r.y << " " << r.width << "x"
                                 << r.height;
    }
}

std::vector<std::string> args_of(const WindowOptions& options) {
    std::vector<std::string> args;
    EXPECT_EQ(options.program_args.back(), nullptr);
    for (size_t i = 0; i + 1 < options.program_args.size(); i++)
        args.emplace_back(options.program_args[i]);
    return args;
}

WindowOptions parse(std::vector<std::string> words) {
    static std::vector<std::string> storage;
    storage = std::move(words);
    static std::vector<char*> argv;
    argv.clear();
    for (std::string& w : storage)
        argv.push_back(w.data());
    return window_options(static_cast<int>(argv.size()), argv.data());
}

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

} // namespace
