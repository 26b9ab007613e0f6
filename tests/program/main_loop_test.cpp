/*
 * Runs the headless reader through whole key sequences on a fresh fixture issue and checks what
 * the dump and trace show where each run stops. Each test starts with SILENCE_KEYS to pass the
 * tune menu, then adds keys for the title screen, main menu, viewer, article list or quit. Screens
 * are compared row by row, text and hex attributes, with the built-in TitleImage and
 * MainMenuImage, and the menu selection is read through main_menu_looks. The trace pins the order
 * of steps: when data files are opened, and which delays and palette writes come last.
 */
#include "screen/builtin_screens.h"
#include "tests/program/magazine_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Keeps only the last 2000 characters so a failure message stays short; a shorter trace is
// returned whole, since starting at 0 avoids an unsigned underflow (a 5000-character trace gives
// substr(3000)).
std::string trace_tail(const HeadlessRun& run) {
    return run.trace.substr(run.trace.size() > 2000 ? run.trace.size() - 2000 : 0);
}

TEST(MainLoop, TitleScreenWaitsForAKey) {
    std::string dir = make_magazine_dir("title");
    HeadlessRun run = run_headless(dir, SILENCE_KEYS);
    ASSERT_EQ(run.rows.size(), 25u);
    EXPECT_EQ(run.field("end"), "waiting for key");
    // The title picture fills only rows 1 to 13; rows are numbered from 1 here, so the vectors are
    // indexed with row - 1.
    for (int row = 1; row <= 13; row++) {
        EXPECT_EQ(run.rows[row - 1], image_row_text(TitleImage.data(), row)) << row;
        EXPECT_EQ(run.attr_rows[row - 1], image_row_attrs(TitleImage.data(), row)) << row;
    }
    // Eighty copies of "07", one two-digit attribute per column, make the 160-character row that
    // the blank rows 14 to 25 must match.
    std::string blank_attrs;
    for (int column = 1; column <= 80; column++)
        blank_attrs += "07";
    for (int row = 14; row <= 25; row++) {
        EXPECT_EQ(run.rows[row - 1], std::string(80, ' ')) << row;
        EXPECT_EQ(run.attr_rows[row - 1], blank_attrs) << row;
    }
    EXPECT_EQ(run.field("palette"), "captured");
    EXPECT_EQ(run.field("cursor_visible"), "no");
    // The indexes are read only after the key.
    EXPECT_EQ(run.trace.find("open PICS.DAT"), std::string::npos);
}

TEST(MainLoop, AnyKeyAtTheTitleLeadsToTheMainMenu) {
    std::string dir = make_magazine_dir("menu");
    HeadlessRun run = run_headless(dir, SILENCE_KEYS + "x");
    ASSERT_EQ(run.rows.size(), 25u);
    EXPECT_EQ(run.field("end"), "waiting for key");
    // The picture as it is stored: it already shows the introduction highlighted.
    for (int row = 1; row <= 25; row++) {
        EXPECT_EQ(run.rows[row - 1], image_row_text(MainMenuImage.data(), row)) << row;
        EXPECT_EQ(run.attr_rows[row - 1], image_row_attrs(MainMenuImage.data(), row)) << row;
    }
    // Only the first item is bright (F); the other three show attribute 8.
    EXPECT_EQ(main_menu_looks(run), "F888");
    EXPECT_EQ(run.field("palette"), "captured");
    EXPECT_EQ(run.field("window"), "1 1 80 25");
    EXPECT_NE(run.trace.find("open PICS.DAT"), std::string::npos);
}

TEST(MainLoop, ExtendedKeyAtTheTitleDoesNotMoveTheMenu) {
    std::string dir = make_magazine_dir("extended");
    // The title screen takes the 0 byte; the menu reads the scan code of Down
    // as an ordinary "P".
    EXPECT_EQ(main_menu_looks(run_headless(dir, SILENCE_KEYS + "down")), "F888");
    // The second "down" is read whole by the menu, so the selection moves to item 2; in the next
    // line "x" uses up the title's key, so a single "down" moves it.
    EXPECT_EQ(main_menu_looks(run_headless(dir, SILENCE_KEYS + "down down")), "8F88");
    EXPECT_EQ(main_menu_looks(run_headless(dir, SILENCE_KEYS + "x down")), "8F88");
}

TEST(MainLoop, MissingPicturesFileEndsAfterTheTitle) {
    std::string dir = make_magazine_dir("no-pics", false);
    HeadlessRun waiting = run_headless(dir, SILENCE_KEYS);
    EXPECT_EQ(waiting.field("end"), "waiting for key");

    // Without PICS.DAT the title still waits, because the pictures are opened only after its key;
    // that open then fails with error 2, ending the run with code 2 and a runtime error message
    // ending in CR LF.
    HeadlessRun run = run_headless(dir, SILENCE_KEYS + "x");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.field("end"), "exit 2");
    EXPECT_THAT(run.stdout_text,
                testing::MatchesRegex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
    EXPECT_NE(run.trace.find("open PICS.DAT error 2"), std::string::npos) << run.trace;
}

TEST(MainLoop, IntroductionShowsTheFirstArticleAndComesBack) {
    std::string dir = make_magazine_dir("intro");
    // "q" leaves the viewer, and does nothing in the main menu.
    HeadlessRun back = run_headless(dir, SILENCE_KEYS + "x enter q");
    EXPECT_EQ(back.field("end"), "waiting for key");
    EXPECT_EQ(main_menu_looks(back), "F888");
    EXPECT_EQ(back.field("palette"), "captured");

    HeadlessRun inside = run_headless(dir, SILENCE_KEYS + "x enter");
    std::string screen;
    for (const std::string& row : inside.rows)
        screen += row + "\n";
    EXPECT_EQ(screen.find(SECOND_ARTICLE_TITLE), std::string::npos) << screen;
    // The viewer reads the article file again and shows the introduction.
    size_t first_open = inside.trace.find("open ARTICLE.DAT");
    ASSERT_NE(first_open, std::string::npos);
    // Searching from just past the first match requires a second open of ARTICLE.DAT, the viewer's
    // own.
    EXPECT_NE(inside.trace.find("open ARTICLE.DAT", first_open + 1), std::string::npos);
    EXPECT_NE(screen.find(FIRST_ARTICLE_TITLE), std::string::npos) << screen;
}

TEST(MainLoop, ArticleListReturnsToTheMenuAtItsSelection) {
    std::string dir = make_magazine_dir("list");
    // "q" leaves the list; the list starts on entry 2 and leaves it selected.
    HeadlessRun run = run_headless(dir, SILENCE_KEYS + "x down enter q");
    EXPECT_EQ(run.field("end"), "waiting for key");
    EXPECT_EQ(main_menu_looks(run), "8F88");
    EXPECT_EQ(run.field("palette"), "captured");
    for (int row : {1, 5, 17, 25})
        EXPECT_EQ(run.rows[row - 1], image_row_text(MainMenuImage.data(), row)) << row;
}

TEST(MainLoop, QuitEndsThroughTheClosingScreen) {
    // Three key paths to the closing screen; in the third, "q" and "Q" are ignored by the menu and
    // three downs move from item 1 to the last.
    for (const char* keys : {"x esc", "x up enter", "x q Q down down down enter"}) {
        SCOPED_TRACE(keys);
        std::string dir = make_magazine_dir("quit");
        HeadlessRun run = run_headless(dir, SILENCE_KEYS + keys);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.field("end"), "exit 0");
        EXPECT_EQ(run.stdout_text, "");
        ASSERT_EQ(run.rows.size(), 25u);
        EXPECT_EQ(run.rows[6].substr(0, 76), "   l   u   c   i   d   a   w   n   e - m a g  "
                                             "          v o l . 1    n o.  1");
        // The first 112 hex digits of row 21 are 56 columns whose attribute is 00.
        EXPECT_EQ(run.attr_rows[20].substr(0, 112), std::string(112, '0'));
        EXPECT_EQ(run.field("cursor"), "1 22");
        EXPECT_EQ(run.field("cursor_visible"), "yes");
        EXPECT_EQ(run.field("palette"), "captured");
        EXPECT_EQ(run.field("text_attr"), "07");
    }
}

TEST(MainLoop, ClosingPauseOnlyWithEffects) {
    std::string dir = make_magazine_dir("pause");
    HeadlessRun run = run_headless(dir, SILENCE_KEYS + "x esc");
    std::vector<std::string> delays = delays_in(run.trace);
    ASSERT_FALSE(delays.empty());
    EXPECT_EQ(delays.back(), "1000") << trace_tail(run);
    EXPECT_NE(run.trace.rfind("dac_write"), std::string::npos);
    // The farewell pause of 1000 ms is the last delay and comes after the last palette write, so
    // the fade finishes before it.
    EXPECT_LT(run.trace.rfind("dac_write"), run.trace.rfind("delay 1000"));

    // With "-v" no fade pauses and no farewell pause: only the banner's.
    HeadlessRun quick = run_headless(dir, SILENCE_KEYS + "x esc", {"-v"});
    EXPECT_EQ(quick.exit_code, 0);
    // With "-v" only three delays remain, and together they make the whole virtual time: 2000 +
    // 100 + 2000 = 4100 ms.
    EXPECT_EQ(delays_in(quick.trace), (std::vector<std::string>{"2000", "100", "2000"}));
    EXPECT_EQ(quick.field("time_ms"), "4100");
    EXPECT_EQ(quick.field("cursor"), "1 22");
}

} // namespace
