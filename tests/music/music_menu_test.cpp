/*
 * Tests the music menu through the MusicRunTest fixture. start takes a key script, run_menu_to_end
 * and run_music_menu run it, and dump_row, dump_attrs and dump_field expose the text screen, its
 * attribute cells and named fields. kit_calls lists the sound kit calls made. Menu line k sits on
 * screen row 19 + k from column 5, with attribute 07 when plain and 1F when highlighted. The tests
 * cover how keys move and show the selection, quitting, playing a tune through the kit, MIDAS
 * settings, and how kit failures end the run.
 */
#include "music/module_player.h"
#include "music/music_menu.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "shell/menu_cursor.h"
#include "tests/support/music_run.h"
#include "tests/support/synthetic_modules.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Expected text of the four menu lines, looked for in rows 20 to 23 and required to begin at
// column 5.
const char* const MENU_LINES[4] = {
    "  1.  first light -- vektor                      ",
    "  2.  amber phosphor -- vektor -- s3m            ",
    "  3.  silence                                    ",
    "  Q.  Quit - i'm already disgusted by this mag!  ",
};

// The screen column (from 1) where text starts in a dump row of UTF-8 cells; 0 if absent.
int column_of(const std::string& row, const char* text) {
    // A miss returns 0, which no real column has, so the test can compare directly.
    size_t at = row.find(text);
    if (at == std::string::npos) return 0;
    int column = 1;
    for (size_t i = 0; i < at; i++)
        column += (static_cast<uint8_t>(row[i]) & 0xC0) != 0x80;
    return column;
}

// The attribute hex digits of columns 5-53 of a dump row, all alike.
std::string line_attrs(const std::string& attr_row) {
    // Each cell is two hex digits, so skipping 8 characters passes columns 1 to 4, and 49 × 2
    // digits cover columns 5 to 53.
    return attr_row.substr(8, 49 * 2);
}

std::string repeated(const char* hex, int times) {
    std::string out;
    for (int i = 0; i < times; i++)
        out += hex;
    return out;
}

using MusicMenuTest = MusicRunTest;

// With no keys the run ends waiting for a key, every line is plain, and the palette field reads
// captured.
TEST_F(MusicMenuTest, ShowsTheFourLinesUnhighlighted) {
    start("");
    run_menu_to_end();
    EXPECT_EQ(dump_field("end"), "waiting for key");
    for (int k = 1; k <= 4; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(column_of(dump_row(19 + k), MENU_LINES[k - 1]), 5);
        EXPECT_EQ(line_attrs(dump_attrs(19 + k)), repeated("07", 49));
    }
    EXPECT_EQ(dump_field("palette"), "captured");
}

struct HighlightCase {
    const char* keys;
    int highlighted; // 0: none
};

TEST_F(MusicMenuTest, TheFirstKeyMovesTheSelectionWithoutShowingIt) {
    const HighlightCase cases[] = {
        {"down", 0},  {"down down", 2}, {"up", 0},
        {"up up", 3}, {"enter esc", 4}, {"enter q", 4},
        {"x", 0},     {"x down", 1},    {"down down down down down", 1},
    };
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.keys);
        start(c.keys);
        run_menu_to_end();
        EXPECT_EQ(dump_field("end"), "waiting for key");
        for (int k = 1; k <= 4; k++) {
            EXPECT_EQ(line_attrs(dump_attrs(19 + k)),
                      repeated(k == c.highlighted ? "1F" : "07", 49))
                << "line " << k;
        }
    }
}

TEST_F(MusicMenuTest, EnterTwiceQuitsOnABlankScreenWithTheCursorHidden) {
    pc.cursor_start |= CURSOR_OFF_BIT;
    start("enter enter");
    pc.cursor_start |= CURSOR_OFF_BIT;
    // The 0 passed here goes with runs that end in exit 0. The bare calls end waiting for a key.
    run_menu_to_end(0);
    EXPECT_EQ(dump_field("end"), "exit 0");
    // After quitting, all 25 rows must be 80 blanks with attribute 07, so no menu text or
    // highlight remains.
    for (int row = 1; row <= 25; row++) {
        EXPECT_EQ(dump_row(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(dump_attrs(row), repeated("07", 80)) << "row " << row;
    }
    EXPECT_EQ(dump_field("cursor_visible"), "no");
    EXPECT_EQ(dump_field("palette"), "captured");
    EXPECT_THAT(kit_calls(), IsEmpty());
}

TEST_F(MusicMenuTest, EscAndQConfirmButKeepTheMenuOpen) {
    start("enter esc q Q esc");
    run_menu_to_end();
    EXPECT_EQ(dump_field("end"), "waiting for key");
    EXPECT_EQ(line_attrs(dump_attrs(23)), repeated("1F", 49));
    EXPECT_THAT(kit_calls(), IsEmpty());
}

TEST_F(MusicMenuTest, SilenceMakesNoCallToTheKit) {
    start("down down down enter");
    run_music_menu();
    EXPECT_FALSE(music_menu.playing);
    EXPECT_EQ(menu_cursor.selected, 0);
    EXPECT_EQ(console.text_attr, 7);
    EXPECT_EQ(console.window.left, 1);
    EXPECT_EQ(console.window.bottom, 25);
    stop_music();
    EXPECT_THAT(kit_calls(), IsEmpty());
    for (uint8_t v : pc.dac)
        ASSERT_EQ(v, 0) << "the menu returns faded out";
}

TEST_F(MusicMenuTest, ATuneChoicePlaysUntilStopMusic) {
    write_file(dir + "/MUSIC_1.DAT", make_mod("M.K.", 4));
    start("down enter");
    run_music_menu();
    EXPECT_TRUE(music_menu.playing);
    EXPECT_TRUE(module_player.started);
    EXPECT_EQ(menu_cursor.selected, 0);
    EXPECT_THAT(kit_calls(),
                ElementsAre("sound_set_defaults", "sound_read_environment", "sound_init",
                            "sound device host", "sound_play_tune MUSIC_1.DAT"));
    EXPECT_THAT(captured_trace(""), testing::Contains("open MUSIC_1.DAT"));
    stop_music();
    EXPECT_EQ(module_player.module, nullptr);
    EXPECT_EQ(kit_calls().back(), "sound_close");
    EXPECT_EQ(kit_calls().size(), 7u);
    stop_music(); // a second time does nothing
    EXPECT_EQ(kit_calls().size(), 7u);
}

TEST_F(MusicMenuTest, TheSecondTuneIsAnS3mFoundInAnyLetterCase) {
    // The file is written in lower case, while the kit is asked for MUSIC_2.DAT, so the lookup
    // ignores letter case.
    write_file(dir + "/music_2.dat", make_s3m());
    start("down down enter");
    run_music_menu();
    EXPECT_TRUE(module_player.started);
    EXPECT_EQ(kit_calls().back(), "sound_play_tune MUSIC_2.DAT");
}

struct SettingsCase {
    const char* midas; // null: unset
    SoundOutput output;
    int bytes_per_frame;
};

// The headless frontend's silent output opens like any card the kit can name.
TEST_F(MusicMenuTest, EveryDeviceLoadsTheTuneWithTheSettingsGiven) {
    // -s5 selects the silent output, and each other case uses the host output. Bytes per frame
    // follow -o: 8m gives 1, m or 8 alone gives 2, and none gives 4.
    const SettingsCase cases[] = {
        {nullptr, SoundOutput::HOST, 4}, {"", SoundOutput::HOST, 4},
        {"-s1", SoundOutput::HOST, 4},   {"-s2 -p220 -i7 -d1", SoundOutput::HOST, 4},
        {"-s3", SoundOutput::HOST, 4},   {"-s4 -o8m -m22050", SoundOutput::HOST, 1},
        {"-s5", SoundOutput::SILENT, 4}, {"-s5 -o8m -m22050", SoundOutput::SILENT, 1},
        {"-om", SoundOutput::HOST, 2},   {"-o8", SoundOutput::HOST, 2},
    };
    // Written once before the loop, since each case plays the same 8-channel OCTA tune.
    write_file(dir + "/MUSIC_1.DAT", make_mod("OCTA", 8));
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.midas != nullptr ? c.midas : "unset");
        if (c.midas != nullptr) setenv("MIDAS", c.midas, 1);
        start("down enter");
        run_music_menu();
        EXPECT_EQ(sound_kit.output, c.output);
        EXPECT_TRUE(module_player.started);
        EXPECT_EQ(module_player.bytes_per_frame, c.bytes_per_frame);
        stop_music();
        // MIDAS is cleared after each pass, so a later null case really runs with it unset.
        unsetenv("MIDAS");
    }
}

struct FailureCase {
    const char* midas;
    const std::string* tune; // MUSIC_1.DAT's bytes; null: no such file
    const char* message;
};

TEST_F(MusicMenuTest, KitFailuresEndOnAFreshScreenWithExitCode0) {
    const std::string mod = make_mod("M.K.", 4);
    const std::string neither = "Extended Module: " + std::string(2000, 'x');
    // The player reads a cut MOD as far as it goes, but no S3M cut in its header.
    const std::string header_only = make_s3m().substr(0, 96);
    const std::string empty;
    const FailureCase cases[] = {
        {nullptr, nullptr, "File does not exist"},
        {nullptr, &neither, "Unknown module format"},
        {nullptr, &empty, "Unknown module format"},
        {nullptr, &header_only, "Invalid module file"},
        {"-s9", &mod, "Illegal Sound Device"},
        {"-x", &mod, "Unknown option character"},
        {"-s4 -o16", &mod, "Invalid output mode character"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.message);
        // The file is removed first, so a null tune means no file at all rather than one left over
        // from the previous case.
        std::remove((dir + "/MUSIC_1.DAT").c_str());
        if (c.tune != nullptr) write_file(dir + "/MUSIC_1.DAT", *c.tune);
        if (c.midas != nullptr) setenv("MIDAS", c.midas, 1);
        start("down enter");
        run_menu_to_end(0);
        unsetenv("MIDAS");
        expect_kit_failure(c.message);
    }
}

TEST_F(MusicMenuTest, ADirectoryInPlaceOfTheTuneCannotBeOpened) {
    std::filesystem::create_directory(dir + "/MUSIC_1.DAT");
    start("down enter");
    run_menu_to_end(0);
    // A directory with the tune's name exists but can't be opened, so row 1 shows the open error
    // rather than File does not exist.
    EXPECT_EQ(dump_row(1).substr(0, 32), "MIDAS Error: Unable to open file");
}

} // namespace
