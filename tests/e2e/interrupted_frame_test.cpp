// The terminal is given back clean even when the program is ended in the
// middle of writing a frame.
#include "tests/e2e/output_checks.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(InterruptedFrame, ASecondCtrlCInTheMiddleOfAFrameStillGivesTheTerminalBack) {
    std::string dir = make_temp_dir("interrupted");
    write_file(dir + "/ARTICLE.DAT", "\x9f Introduction\r\n\xa0 the editors\r\nhello\r\n\xa1\r\n");
    PtyTerminal term;
    // With the fades on, every step of a fade repaints the whole screen.
    ASSERT_TRUE(term.start(dir, {LUCIDAWN_TERMINAL_EXE}, {"SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(term.wait_for("sorry about this.")) << term.screen_text();

    // The test stops reading: the program fills the pty and stalls inside a
    // frame of the fade that follows the banner.
    wait_until_stalled(term);
    ASSERT_GT(term.unread_bytes(), 0);
    kill(term.pid, SIGINT); // asks the program to end after this frame
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(term.pid, SIGINT); // no more waiting for that frame: cut, then the restore
    EXPECT_EQ(term.wait_exit(), 130);

    ModesLeft m = modes_left(term.raw);
    EXPECT_FALSE(m.synchronized_update) << "the terminal is left holding its updates";
    EXPECT_FALSE(m.scroll_region);
    EXPECT_FALSE(m.cursor_hidden);
    EXPECT_TRUE(term.cursor_visible);
    // The colours are reset after the last one set.
    size_t reset = term.raw.rfind("\x1b[0m");
    ASSERT_NE(reset, std::string::npos);
    EXPECT_EQ(term.raw.find("\x1b[38;", reset), std::string::npos);
    EXPECT_EQ(term.raw.find("\x1b[48;", reset), std::string::npos);
}

// A terminal that takes nothing for longer than the frontend waits: no byte of
// a frame is dropped, and the screen comes out right once it takes output again.
TEST(InterruptedFrame, ATerminalThatStallsForLongGetsWholeFramesAndARightScreen) {
    std::string dir = make_temp_dir("stalled");
    write_file(dir + "/ARTICLE.DAT", "\x9f Introduction\r\n\xa0 the editors\r\nhello\r\n\xa1\r\n");
    PtyTerminal term;
    ASSERT_TRUE(term.start(dir, {LUCIDAWN_TERMINAL_EXE}, {"SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(term.wait_for("sorry about this.")) << term.screen_text();
    wait_until_stalled(term); // inside a frame of the fade after the banner
    ASSERT_GT(term.unread_bytes(), 0);
    auto stall_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(11000);

    // Meanwhile the same at full speed: the screen to end on.
    PtyTerminal reference;
    ASSERT_TRUE(reference.start(dir, {LUCIDAWN_TERMINAL_EXE}, {"SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(reference.wait_for("silence", 60000)) << reference.screen_text();
    reference.read_until_quiet(500); // the fade ends

    std::this_thread::sleep_until(stall_end);
    ASSERT_TRUE(term.wait_for("silence", 60000)) << term.screen_text();
    term.read_until_quiet(500);

    EXPECT_TRUE(frames_whole(term.raw)) << "a frame was cut short";
    EXPECT_EQ(term.screen_text(), reference.screen_text());
}

} // namespace
