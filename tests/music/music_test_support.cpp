/*
 * Each music test runs in its own temporary directory, made the working directory for the test,
 * with MIDAS cleared on the way in and on the way out. start() resets the machine, palette fader,
 * menu cursor, tune state and kit, and sends the headless trace and dump into that directory.
 * trace() and kit_calls() read the trace back. run_menu_to_end() runs the menu in a death-test
 * child and splits the dump the child left into rows.
 */
#include "tests/music/music_test_support.h"

#include "music/music_menu.h"
#include "platform/headless.h"
#include "screen/palette_fader.h"
#include "shell/menu_cursor.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

void MusicRunTest::SetUp() {
    dir = make_temp_dir("run");
    saved_dir = fs::current_path().string();
    fs::current_path(dir);
    unsetenv("MIDAS");
}

void MusicRunTest::TearDown() {
    sound_close();
    fs::current_path(saved_dir);
    unsetenv("MIDAS");
    headless_reset();
}

void MusicRunTest::start(std::string_view keys) {
    reset_machine(keys);
    fader = PaletteFader{};
    capture_palette();
    menu_cursor = MenuCursor{};
    music_playing = false;
    music_tune = TuneHandle{};
    sound_kit = SoundKit{};
    headless.trace = std::fopen((dir + "/trace").c_str(), "w");
    headless.dump_path = dir + "/dump";
}

std::string MusicRunTest::trace() {
    if (headless.trace != nullptr) std::fflush(headless.trace);
    return read_file(dir + "/trace");
}

std::vector<std::string> MusicRunTest::kit_calls() {
    std::vector<std::string> calls;
    std::istringstream in(trace());
    std::string line;
    while (std::getline(in, line)) {
        // Drops everything up to the first space. If a line has no space, find returns npos, and
        // npos + 1 wraps to 0, so the whole line is kept.
        std::string event = line.substr(line.find(' ') + 1);
        if (event.rfind("sound", 0) == 0) calls.push_back(event);
    }
    return calls;
}

void MusicRunTest::run_menu_to_end(int expected_exit_code) {
    EXPECT_EXIT(run_music_menu(), testing::ExitedWithCode(expected_exit_code), "");
    dump = read_file(dir + "/dump");
    split_dump(dump, &dump_rows, &dump_attrs_rows);
    ASSERT_EQ(dump_attrs_rows.size(), 25u) << "no dump from the run";
}
