// The window edition on a private X server: what it shows equals the headless
// PNG after the same keys, pixel for pixel at the window's scale, and every
// way out ends the process with its sound stopped.
#include "tests/support/test_support.h"
#include "tests/window/x_session.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string ISSUE_DIR = LUCIDAWN_SOURCE_DIR "/issue";

class WindowEdition : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        x = new XServer;
        if (!x->start()) {
            delete x;
            x = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete x;
        x = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(x, nullptr) << "Xvfb did not start (scripts/install-deps installs it)";
        out = make_temp_dir("out");
        audio = out + "/audio.raw";
    }
    // lucidawn --window -v on the bundled issue (or dir), its sound written
    // to audio.raw in real time.
    void start(const std::string& dir = ISSUE_DIR) {
        ASSERT_TRUE(program.start(x->display, dir, {LUCIDAWN_TERMINAL_EXE, "--window", "-v"},
                                  {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio}},
                                  out));
        ASSERT_TRUE(program.wait_for_window()) << read_file(program.stderr_path);
    }
    // The window shows what lucidawn-headless --png draws after keys.
    void expect_screen(const std::string& keys) {
        RgbPicture expected = headless_picture(ISSUE_DIR, keys, out + "/expected.png");
        ASSERT_EQ(expected.width, 720);
        long differing = 0;
        EXPECT_TRUE(program.wait_for_screen(expected, &differing))
            << "after keys \"" << keys << "\": " << differing
            << " pixels differ (-1: not an integer scale of 720x400); see " << out;
    }
    // On to the title screen with tune 1 playing.
    void start_tune_one() {
        start();
        if (HasFatalFailure()) return;
        expect_screen("");
        program.press("Down"); // moves the bar unseen
        program.press("Return");
        expect_screen("down enter");
        ASSERT_TRUE(wait_for_file_growth(audio, 0)) << "no tune playing";
    }
    // Ended, with the tune's output no longer growing.
    void expect_ended_quietly(int exit_code) {
        ASSERT_TRUE(program.wait_for_exit()) << "still running";
        EXPECT_EQ(program.exit_code(), exit_code);
        long size = file_size_of(audio);
        EXPECT_FALSE(wait_for_file_growth(audio, size, 500)) << "sound still playing";
    }

    static XServer* x;
    std::string out;
    std::string audio;
    WindowProgram program;
};

XServer* WindowEdition::x = nullptr;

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

TEST_F(WindowEdition, FatalReportStaysOnScreenUntilAKey) {
    std::string empty = make_temp_dir("empty"); // no ARTICLE.DAT
    start(empty);
    if (HasFatalFailure()) return;
    std::string report;
    for (int i = 0; i < 600 && report.empty(); i++) {
        report = read_file(program.stdout_path);
        if (report.empty()) program.wait_for_exit(100);
    }
    EXPECT_EQ(report.rfind("Runtime error 002 at ", 0), 0u) << report;
    // The report also shows in the window, as DOS writes standard output there.
    RgbPicture banner_only = headless_picture(empty, "", out + "/banner.png");
    RgbPicture shot;
    ASSERT_TRUE(program.screenshot(&shot));
    EXPECT_GT(pixels_differing(shot, banner_only), 0);
    EXPECT_FALSE(program.wait_for_exit(1000)) << "the last screen went away by itself";
    program.press("space");
    ASSERT_TRUE(program.wait_for_exit());
    EXPECT_EQ(program.exit_code(), 2);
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
