/*
 * Fixture steps for running the tune menu in a gtest death-test child on the headless machine,
 * then checking what it left. SetUp makes a fresh temporary directory the current one. start must
 * come before run_menu_to_end: it resets the machine and opens the dump file that the child
 * writes. The parent then splits that file into screen rows and attribute rows.
 */
#include "tests/support/music_run.h"

#include "music/music_menu.h"
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "screen/palette_fader.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>

void MusicRunTest::SetUp() {
    dir = make_temp_dir("run");
    in_dir.emplace(dir);
    // MIDAS is cleared at both ends so that a value set by one test never reaches the next.
    unsetenv("MIDAS");
}

void MusicRunTest::TearDown() {
    lucidawn_reset(); // the tune and the audio output let go
    in_dir.reset();
    unsetenv("MIDAS");
}

void MusicRunTest::start(std::string_view keys) {
    reset_machine(keys);
    capture_palette();
    start_trace_capture();
    if (headless.dump != nullptr) std::fclose(headless.dump);
    headless.dump = std::fopen((dir + "/dump").c_str(), "wb");
    ASSERT_NE(headless.dump, nullptr);
}

std::vector<std::string> MusicRunTest::kit_calls() {
    std::vector<std::string> calls;
    for (const std::string& event : captured_trace("sound"))
        calls.push_back("sound" + event);
    return calls;
}

void MusicRunTest::run_menu_to_end(int expected_exit_code) {
    EXPECT_EXIT(run_music_menu(), testing::ExitedWithCode(expected_exit_code), "");
    dump = read_file(dir + "/dump");
    split_dump(dump, &dump_rows, &dump_attrs_rows);
    // There are 25 attribute rows only when the dump held at least 50 lines, with the text rows
    // first.
    ASSERT_EQ(dump_attrs_rows.size(), 25u) << "no dump from the run";
}

void MusicRunTest::expect_kit_failure(std::string_view message) {
    std::string expected = "MIDAS Error: " + std::string(message);
    // Row 1 is padded to 80 columns: the 13-character prefix plus a 20-character message leaves 47
    // spaces.
    EXPECT_EQ(dump_row(1), expected + std::string(80 - expected.size(), ' '));
    for (int row = 2; row <= 25; row++)
        EXPECT_EQ(dump_row(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(dump_field("cursor"), "1 2");
    EXPECT_EQ(dump_field("cursor_visible"), "yes");
    EXPECT_EQ(dump_field("palette"), "captured");
    EXPECT_EQ(dump_field("end"), "exit 0");
    // The last sound-kit event must be the close.
    EXPECT_EQ(kit_calls().back(), "sound_close");
}
