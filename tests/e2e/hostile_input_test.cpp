// Input that no one types, through the real terminal frontend: pastes of any
// size are read in full; terminals' replies and mouse reports are no keys.
#include "tests/e2e/e2e_issue.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

class Paste : public testing::TestWithParam<int> {};

// Sizes around the frontend's read buffer: a read that fills it exactly is
// followed by one that finds nothing.
TEST_P(Paste, OfAnySizeIsReadAndTheReaderGoesOn) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    std::string dir = make_issue("paste", true);
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(wrapped_command(LUCIDAWN_TERMINAL_EXE " -v"), dir));
    ASSERT_TRUE(silence_to_main_menu(tmux));

    tmux.paste(std::string(static_cast<size_t>(GetParam()), 'x')); // ignored by the menu
    tmux.send_keys("Escape");
    ASSERT_TRUE(tmux.wait_for("EXIT=", 30000)) << tmux.capture();
    EXPECT_NE(tmux.capture().find("EXIT=0"), std::string::npos) << tmux.capture();
    EXPECT_NE(tmux.capture().find("thank you for checking out lucidawn."), std::string::npos)
        << tmux.capture();
}

INSTANTIATE_TEST_SUITE_P(Sizes, Paste, testing::Values(255, 256, 257, 512, 1000));

// In the article viewer, where Esc and most keys would leave.
TEST(TerminalReplies, LeaveTheArticleViewerOpen) {
    std::string dir = make_issue("replies", true);
    PtyTerminal term;
    ASSERT_TRUE(term.start(dir, {LUCIDAWN_TERMINAL_EXE, "-v"}, {"SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(silence_to_main_menu(term));
    term.send("\r"); // the introduction
    ASSERT_TRUE(term.wait_for("Author:[")) << term.screen_text();

    term.send("\x1b]11;rgb:0000/0000/0000\x1b\\"); // OSC ended by ST
    term.send("\x1b]10;rgb:ffff/ffff/ffff\x07");   // OSC ended by BEL
    term.send("\x1bP1$r0m\x1b\\");                 // DCS
    term.send("\x1b_Gi=1;OK\x1b\\");               // APC
    term.send("\x1b[M !!");                        // X10 mouse report
    term.send("\x1b[<0;3;4M\x1b[?1;2c\x1b[I");     // already ignored
    // Far longer than a lone Esc takes to become the key.
    EXPECT_FALSE(term.wait_for("art gallery", 600)) << term.screen_text();
    EXPECT_TRUE(term.wait_for("Author:[", 100)) << term.screen_text();

    term.send("q");
    EXPECT_TRUE(term.wait_for("art gallery")) << term.screen_text();
    term.send("\x1b");
    EXPECT_TRUE(term.wait_for("thank you for checking out lucidawn.")) << term.screen_text();
    EXPECT_EQ(term.wait_exit(), 0);
}

// A full key buffer drops each further key with a beep, as the BIOS did; the
// terminal's bell rings at most a few times a second all the same.
TEST(KeyFlood, RingsTheBellOnlyAFewTimesASecond) {
    std::string dir = make_issue("flood", true);
    PtyTerminal term;
    ASSERT_TRUE(term.start(dir, {LUCIDAWN_TERMINAL_EXE, "-v"}, {"SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(silence_to_main_menu(term));

    auto start = std::chrono::steady_clock::now();
    term.send(std::string(5000, 'x')); // ignored by the menu
    // Esc until one finds room in the key buffer, once the flood has drained.
    bool closing = false;
    for (int tries = 0; tries < 60 && !closing; tries++) {
        term.send("\x1b");
        closing = term.wait_for("thank you for checking out lucidawn.", 300);
    }
    ASSERT_TRUE(closing) << term.screen_text();
    EXPECT_EQ(term.wait_exit(), 0);
    auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    long bells = std::count(term.raw.begin(), term.raw.end(), '\a');
    EXPECT_GE(bells, 1);
    EXPECT_LE(bells, 4 * (seconds + 1)) << seconds << " s";
}

} // namespace
