// The tune menu inside whole runs of lucidawn-headless.
#include "tests/support/synthetic_modules.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The trace's sound-kit lines and the program's end, without their times.
std::vector<std::string> kit_events(const std::string& trace) {
    std::vector<std::string> events;
    for (const std::string& event : trace_events(trace)) {
        // rfind(prefix, 0) == 0 works as a starts-with test, because the search can only match at
        // position 0.
        if (event.rfind("sound", 0) == 0 || event.rfind("exit", 0) == 0) events.push_back(event);
    }
    return events;
}

// The kit calls that start tune 2 on the host device, in order: defaults, then the MIDAS
// environment, then init, the device chosen, and the tune file by name.
const std::vector<std::string> TUNE_2_STARTED = {"sound_set_defaults", "sound_read_environment",
                                                 "sound_init", "sound device host",
                                                 "sound_play_tune MUSIC_2.DAT"};

// Takes events by value and appends to that copy, so the shared TUNE_2_STARTED prefix stays the
// same for every test.
std::vector<std::string> then(std::vector<std::string> events,
                              std::initializer_list<const char*> more) {
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

class ProgramMusicTest : public testing::Test {
  protected:
    void SetUp() override {
        // Each test gets an issue directory with an empty article file, an empty picture file and
        // a four-channel MOD as the second tune.
        dir = make_temp_dir("issue");
        write_file(dir + "/ARTICLE.DAT", "");
        write_file(dir + "/PICS.DAT", "");
        write_file(dir + "/MUSIC_2.DAT", make_mod("M.K.", 4));
    }
    std::string dir;
};

TEST_F(ProgramMusicTest, TheTunePlaysUntilTheClosingScreenStopsIt) {
    HeadlessRun run = run_headless(dir, "down down enter x esc");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(kit_events(run.trace),
              then(TUNE_2_STARTED, {"sound_stop_tune", "sound_close", "exit 0"}));
}

TEST_F(ProgramMusicTest, EverySoundCardPlaysOnTheSilentOutput) {
    // Each card option, the last also giving port, interrupt and DMA channel, must still reach the
    // host device and give the same kit events.
    for (const char* midas : {"-s1", "-s2", "-s3", "-s4 -p220 -i7 -d1"}) {
        SCOPED_TRACE(midas);
        setenv("MIDAS", midas, 1);
        HeadlessRun run = run_headless(dir, "down down enter x esc");
        unsetenv("MIDAS");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(kit_events(run.trace),
                  then(TUNE_2_STARTED, {"sound_stop_tune", "sound_close", "exit 0"}));
    }
}

TEST_F(ProgramMusicTest, AFatalErrorAfterTheTuneStartedEndsTheRun) {
    // With the picture file gone, the run ends with runtime error 2 after the tune has started,
    // and no stop or close call comes between the tune and the exit.
    std::remove((dir + "/PICS.DAT").c_str());
    HeadlessRun run = run_headless(dir, "down down enter x esc");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.stdout_text.substr(0, 18), "Runtime error 002 ");
    EXPECT_EQ(kit_events(run.trace), then(TUNE_2_STARTED, {"exit 2"}));
}

TEST_F(ProgramMusicTest, TheQuitChoiceEndsTheRunWithoutTouchingTheKit) {
    HeadlessRun run = run_headless(dir, "enter enter x");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(kit_events(run.trace), std::vector<std::string>{"exit 0"});
    EXPECT_EQ(run.field("cursor_visible"), "no");
    // The quit choice opens no tune file, which shows as no "open MUSIC" line in the trace.
    EXPECT_EQ(run.trace.find("open MUSIC"), std::string::npos);
}

TEST_F(ProgramMusicTest, SilenceThenQuitMakesNoCallToTheKit) {
    HeadlessRun run = run_headless(dir, "up up enter x esc"); // unseen to 4, then up to 3
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.trace.find("open PICS.DAT"), std::string::npos) << "the magazine ran on";
    EXPECT_EQ(kit_events(run.trace), std::vector<std::string>{"exit 0"});
}

} // namespace
