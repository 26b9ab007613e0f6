// The window edition on a private X server: what it shows equals the headless
// PNG after the same keys, pixel for pixel at the window's scale, and every
// way out ends the process with its sound stopped.
#include "platform/vga/screen_png.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_resample.h"
#include "tests/support/test_support.h"
#include "tests/window/x_session.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const std::string ISSUE_DIR = LUCIDAWN_SOURCE_DIR "/issue";

// Each test has an X server of its own: on one shared by the suite, a
// window got keys left over from the tests before it (run in one process).
class WindowEdition : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.start()) << "Xvfb did not start (scripts/install-deps installs it)";
        out = make_temp_dir("out");
        audio = out + "/audio.raw";
    }
    // lucidawn --window -v on the bundled issue (or dir), its sound written
    // to audio.raw in real time.
    void start(const std::string& dir = ISSUE_DIR, bool crt_aspect = false,
               std::map<std::string, std::string> environment = {},
               const std::vector<std::string>& more_args = {}) {
        std::vector<std::string> argv = {LUCIDAWN_TERMINAL_EXE, "--window", "-v"};
        if (crt_aspect) argv.push_back("--aspect");
        argv.insert(argv.end(), more_args.begin(), more_args.end());
        environment["SDL_AUDIODRIVER"] = "disk";
        environment["SDL_DISKAUDIOFILE"] = audio;
        ASSERT_TRUE(program.start(x.display, dir, argv, environment, out));
        ASSERT_TRUE(program.wait_for_window()) << read_file(program.stderr_path);
    }
    // The window shows what lucidawn-headless --png draws after keys.
    void expect_screen(const std::string& keys,
                       const std::map<std::string, std::string>& environment = {}) {
        RgbPicture expected = headless_picture(ISSUE_DIR, keys, out + "/expected.png", environment);
        ASSERT_EQ(expected.width, 720);
        long differing = 0;
        EXPECT_TRUE(program.wait_for_screen(expected, &differing))
            << "after keys \"" << keys << "\": " << differing
            << " pixels differ (-1: not an integer scale of 720x400, -2: no screenshot); see "
            << out << "\n"
            << program.report();
    }
    // On to the title screen with tune 1 playing.
    void start_tune_one() {
        start();
        if (HasFatalFailure()) return;
        expect_screen("");
        program.press("Down"); // moves the bar unseen
        program.press("Return");
        expect_screen("down enter");
        ASSERT_TRUE(wait_for_file_growth(audio, 0)) << "no tune playing; " << program.report();
    }
    // The program has ended by itself and its last screen shows: it stays
    // until a key, with nothing on standard output yet; then the process
    // exits with exit_code. What it wrote to standard output, returned.
    std::string dismiss_last_screen(int exit_code) {
        EXPECT_FALSE(program.wait_for_exit(1000)) << "the last screen went away by itself";
        EXPECT_EQ(read_file(program.stdout_path), "") << "written before the end";
        program.press("space");
        EXPECT_TRUE(program.wait_for_exit());
        EXPECT_EQ(program.exit_code(), exit_code);
        return read_file(program.stdout_path);
    }
    // Ended, with the tune's output no longer growing.
    void expect_ended_quietly(int exit_code) {
        ASSERT_TRUE(program.wait_for_exit()) << "still running";
        EXPECT_EQ(program.exit_code(), exit_code);
        long size = file_size_of(audio);
        EXPECT_FALSE(wait_for_file_growth(audio, size, 500)) << "sound still playing";
    }

    XServer x; // ends after the program
    std::string out;
    std::string audio;
    WindowProgram program;
};

TEST_F(WindowEdition, ShowsWhatThePngShowsAndTheCloseButtonEndsIt) {
    start_tune_one();
    if (HasFatalFailure()) return;
    program.press("x");
    expect_screen("down enter x"); // the main menu
    program.press("Return");
    expect_screen("down enter x enter"); // the article viewer
    program.press("Next");
    expect_screen("down enter x enter pgdn");
    ASSERT_TRUE(program.close_button());
    expect_ended_quietly(0);
    EXPECT_EQ(read_file(program.stdout_path), "");
}

TEST_F(WindowEdition, OpensAtAPlaceAsTheKeysOfTheWayLeaveIt) {
    start(ISSUE_DIR, false, {}, {"--tune", "1", "--goto", "picture/3/row/20"});
    if (HasFatalFailure()) return;
    // Tune 1, the title screen, the gallery, its third picture, 19 rows on.
    expect_screen("down enter enter down down enter down down enter pgdn down down down down");
    ASSERT_TRUE(wait_for_file_growth(audio, 0)) << "no tune playing";
    program.press("Escape");
    expect_screen("down enter enter down down enter down down enter pgdn down down down down esc");
    ASSERT_TRUE(program.close_button());
    expect_ended_quietly(0);
}

struct WayOut {
    const char* name;
    int signal;          // sent to the process, or
    const char* xdotool; // a key pressed in the window
    int exit_code;
};

const WayOut WAYS_OUT[] = {
    {"Sigterm", SIGTERM, "", 128 + SIGTERM},
    {"Sighup", SIGHUP, "", 128 + SIGHUP},
    {"CtrlCInTheTerminal", SIGINT, "", 128 + SIGINT},
    {"CtrlCInTheWindow", 0, "ctrl+c", 128 + SIGINT},
};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

class WindowWaysOut : public WindowEdition, public testing::WithParamInterface<WayOut> {};

TEST_P(WindowWaysOut, EndsAtOnceWithTheSoundStopped) {
    const WayOut& way = GetParam();
    start_tune_one();
    if (HasFatalFailure()) return;
    if (way.signal != 0)
        kill(program.pid, way.signal);
    else
        program.press(way.xdotool);
    expect_ended_quietly(way.exit_code);
}

INSTANTIATE_TEST_SUITE_P(Each, WindowWaysOut, testing::ValuesIn(WAYS_OUT),
                         [](const testing::TestParamInfo<WayOut>& info) {
                             return std::string(info.param.name);
                         });

// A sound device that stopped taking sound: SDL's disk driver writing into a
// FIFO that no one reads. Its audio thread then sits in a write that nothing
// ends, and closing the device waits for that thread.
struct StalledSound {
    int holder = -1; // keeps the FIFO open without reading it
    bool make(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) != 0) return false;
        holder = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // The smallest pipe: full after a few writes.
        return holder >= 0 && fcntl(holder, F_SETPIPE_SZ, 4096) > 0;
    }
    // Waits until the pipe is full: the writer is stuck.
    bool wait_until_full() const {
        int size = fcntl(holder, F_GETPIPE_SZ);
        for (int i = 0; i < 600; i++) {
            int queued = 0;
            if (ioctl(holder, FIONREAD, &queued) == 0 && queued >= size) return true;
            usleep(50'000);
        }
        return false;
    }
    ~StalledSound() {
        if (holder >= 0) close(holder);
    }
};

TEST_F(WindowEdition, WaysOutEndItWhileTheSoundDeviceTakesNothing) {
    for (bool by_signal : {true, false}) {
        SCOPED_TRACE(by_signal ? "SIGTERM" : "the close button");
        StalledSound stalled;
        audio = out + "/audio" + (by_signal ? "1" : "2") + ".fifo";
        ASSERT_TRUE(stalled.make(audio));
        start();
        if (HasFatalFailure()) return;
        expect_screen("");
        program.press("Down");
        program.press("Return");
        expect_screen("down enter");
        ASSERT_TRUE(stalled.wait_until_full()) << "the tune never filled the FIFO";
        if (by_signal)
            kill(program.pid, SIGTERM);
        else
            ASSERT_TRUE(program.close_button());
        // Without a bound the process waits for that write for ever.
        ASSERT_TRUE(program.wait_for_exit(10000)) << "still waiting for the sound device";
        EXPECT_EQ(program.exit_code(), by_signal ? 128 + SIGTERM : 0);
        program = WindowProgram{};
    }
}

// The window's size on the 1920x1200 screen, once a screenshot has it.
bool wait_for_size(const WindowProgram& program, int width, int height, RgbPicture* shot) {
    for (int i = 0; i < 1200; i++) {
        if (program.screenshot(shot) && shot->width == width && shot->height == height) return true;
        usleep(50'000);
    }
    return false;
}

// Pixels of shot outside the picture's rectangle that are not black, and
// lit pixels inside it (on a sample grid).
void count_pixels(const RgbPicture& shot, int left, int top, int width, int height,
                  long* lit_outside, long* lit_inside) {
    *lit_outside = *lit_inside = 0;
    for (int y = 0; y < shot.height; y += 3) {
        for (int x = 0; x < shot.width; x += 3) {
            const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
            bool lit = p[0] != 0 || p[1] != 0 || p[2] != 0;
            bool inside = x >= left && x < left + width && y >= top && y < top + height;
            (inside ? *lit_inside : *lit_outside) += lit;
        }
    }
}

TEST_F(WindowEdition, CrtAspectAndResizingKeepTheLargestIntegerScaleCentred) {
    start(ISSUE_DIR, true);
    if (HasFatalFailure()) return;
    RgbPicture shot;
    // 720x540 a step: twice fits 1200 rows, three times would not.
    EXPECT_TRUE(wait_for_size(program, 1440, 1080, &shot)) << shot.width << "x" << shot.height;
    // (The window stands at 240,60: these sizes stay on the screen.)
    struct Resize {
        int width, height;   // the window
        int left, top, w, h; // the picture in it
    };
    for (Resize r : {Resize{1680, 1140, 120, 30, 1440, 1080}, Resize{800, 600, 40, 30, 720, 540}}) {
        program.resize(r.width, r.height);
        ASSERT_TRUE(wait_for_size(program, r.width, r.height, &shot)) << r.width;
        long lit_outside = 0, lit_inside = 0;
        // The picture follows the new size once the program has drawn it.
        for (int i = 0; i < 1200; i++) {
            program.screenshot(&shot);
            count_pixels(shot, r.left, r.top, r.w, r.h, &lit_outside, &lit_inside);
            if (lit_outside == 0 && lit_inside > 1000) break;
            usleep(50'000);
        }
        EXPECT_EQ(lit_outside, 0) << r.width << "x" << r.height;
        EXPECT_GT(lit_inside, 1000) << r.width << "x" << r.height;
    }
    ASSERT_TRUE(program.close_button());
    ASSERT_TRUE(program.wait_for_exit());
}

// The picture the window shows of expected (the headless PNG) in an output
// of width x height: the whole of it, scaled down smoothly and centred on
// black, where 720x400 does not fit.
RgbPicture fitted_on_black(const RgbPicture& expected, int width, int height) {
    WindowRect rect = window_picture_rect(width, height, false);
    std::vector<uint8_t> shrunk;
    resample_rgb(expected.rgb.data(), expected.width, expected.height, &shrunk, rect.width,
                 rect.height);
    RgbPicture out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < rect.height; y++)
        std::copy_n(&shrunk[static_cast<size_t>(y) * rect.width * 3], rect.width * 3,
                    &out.rgb[(static_cast<size_t>(rect.y + y) * width + rect.x) * 3]);
    return out;
}

// Waits until the screen shows expected; the last shot saved beside it.
bool wait_for_whole_screen(const XServer& x, const RgbPicture& expected, const std::string& out,
                           long* differing) {
    RgbPicture shot;
    for (int i = 0; i < 1200; i++) {
        *differing = x.screenshot(&shot) ? pixels_differing(shot, expected) : -2;
        if (*differing == 0) return true;
        usleep(50'000);
    }
    std::string error;
    write_picture_png({shot.width, shot.height, shot.rgb}, out + "/screen.png", &error);
    write_picture_png({expected.width, expected.height, expected.rgb}, out + "/expected.png",
                      &error);
    return false;
}

// On a display smaller than 720x400 the window holds the whole screen scaled
// down, inside the display and centred; made smaller still, it scales the
// picture down further.
TEST(WindowOnASmallDisplay, ShowsTheWholeScreenScaledDownAndCentred) {
    XServer x;
    ASSERT_TRUE(x.start(320, 200)) << "Xvfb did not start";
    std::string out = make_temp_dir("out");
    WindowProgram program;
    ASSERT_TRUE(program.start(x.display, ISSUE_DIR, {LUCIDAWN_TERMINAL_EXE, "--window", "-v"},
                              {{"SDL_AUDIODRIVER", "dummy"}}, out));
    ASSERT_TRUE(program.wait_for_window()) << read_file(program.stderr_path);
    int left = -1, top = -1, width = 0, height = 0;
    ASSERT_TRUE(program.geometry(&left, &top, &width, &height));
    EXPECT_EQ((std::array{left, top, width, height}), (std::array{0, 11, 320, 178}))
        << "the window at " << left << "," << top << " " << width << "x" << height;

    program.press("Down");
    program.press("Return");
    program.press("x"); // the main menu
    RgbPicture menu = headless_picture(ISSUE_DIR, "down enter x", out + "/menu.png");
    ASSERT_EQ(menu.width, 720);
    long differing = 0;
    EXPECT_TRUE(wait_for_whole_screen(x, fitted_on_black(menu, 320, 200), out, &differing))
        << differing << " pixels differ; see " << out;

    // The window made as large as the display (as full screen makes it), then
    // smaller than it.
    program.move(0, 0);
    for (auto [w, h] : {std::pair{320, 200}, {200, 150}}) {
        program.resize(w, h);
        RgbPicture expected = fitted_on_black(menu, w, h);
        RgbPicture shot;
        for (int i = 0; i < 1200; i++) {
            if (program.screenshot(&shot) && pixels_differing(shot, expected) == 0) break;
            usleep(50'000);
        }
        EXPECT_EQ(pixels_differing(shot, expected), 0) << w << "x" << h;
    }
    ASSERT_TRUE(program.close_button());
    EXPECT_TRUE(program.wait_for_exit());
}

// The fatal report shows at the cursor, under the banner, as DOS writes
// standard output to the screen; once the window is gone, the last screen's
// text is on standard output, the report at its end, once.
TEST_F(WindowEdition, FatalReportStaysOnScreenUntilAKeyThenGoesToStandardOutput) {
    std::string empty = make_temp_dir("empty"); // no ARTICLE.DAT
    start(empty);
    if (HasFatalFailure()) return;
    // The headless edition writes the report to standard output only: its
    // picture is the banner alone, which the window shows with more below.
    RgbPicture banner_only = headless_picture(empty, "", out + "/banner.png");
    bool shown = false;
    for (int i = 0; i < 1200 && !shown; i++) {
        RgbPicture shot;
        shown = program.screenshot(&shot) && lit_pixels_differing(shot, banner_only) == 0 &&
                pixels_differing(shot, banner_only) > 0;
        if (!shown) usleep(50'000);
    }
    ASSERT_TRUE(shown) << "no report under the banner; see " << out;
    std::string text = dismiss_last_screen(2);
    EXPECT_EQ(text.rfind("DOS/4GW Protected Mode Run-time  Version 1.98\n", 0), 0u) << text;
    size_t report = text.find("Runtime error 002 at ");
    ASSERT_NE(report, std::string::npos) << text;
    EXPECT_EQ(text.find("Runtime error", report + 1), std::string::npos) << text;
    EXPECT_EQ(text.find('\n', report), text.size() - 1) << text;
}

// A "MIDAS" error ends the program on a fresh screen; its message reaches the
// terminal that started the window as the only text.
TEST_F(WindowEdition, MidasErrorStaysOnScreenUntilAKeyThenGoesToStandardOutput) {
    const std::map<std::string, std::string> illegal_device = {{"MIDAS", "-s9"}};
    start(ISSUE_DIR, false, illegal_device);
    if (HasFatalFailure()) return;
    expect_screen("");
    program.press("Down");
    program.press("Return");
    expect_screen("down enter", illegal_device);
    if (HasFailure()) return;
    EXPECT_EQ(dismiss_last_screen(0), "MIDAS Error: Illegal Sound Device\n");
}

TEST(WindowWithoutDisplay, OneLineOnStandardErrorAndExitCodeOne) {
    std::string out = make_temp_dir("out");
    WindowProgram program;
    ASSERT_TRUE(program.start("", LUCIDAWN_SOURCE_DIR "/issue",
                              {LUCIDAWN_TERMINAL_EXE, "--window", "-v"}, {}, out));
    ASSERT_TRUE(program.wait_for_exit());
    EXPECT_EQ(program.exit_code(), 1);
    std::string error = read_file(program.stderr_path);
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
    EXPECT_NE(error.find("lucidawn: cannot open a window"), std::string::npos) << error;
    EXPECT_EQ(read_file(program.stdout_path), "") << "the terminal was touched";
}

} // namespace
