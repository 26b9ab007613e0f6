/*
 * End-to-end checks of the terminal build in a private tmux pane, each run through wrapped_command
 * so the shell prints "EXIT=" and snapshots the terminal's modes around the program. Each test
 * waits for that status line, then compares the captured screen text and exit status with what is
 * expected. It also checks that the modes after the run equal those before and that the cursor is
 * shown again. Signals are delivered either as a Ctrl-C typed into the pane or by kill on the
 * program's process.
 */
#include "tests/e2e/tmux_session.h"
#include "tests/support/test_support.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

const std::string WRAPPED = wrapped_command(LUCIDAWN_TERMINAL_EXE);

class TerminalEndToEnd : public testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
        dir = make_temp_dir("pane");
    }
    void expect_terminal_given_back() {
        EXPECT_EQ(read_file(dir + "/modes.before"), read_file(dir + "/modes.after"));
        // cursor() returns "x y flag", so the last character is tmux's cursor flag, where '1'
        // means the cursor is visible.
        EXPECT_EQ(tmux.cursor().back(), '1') << "cursor hidden after the program ended";
    }
    std::string dir;
    TmuxSession tmux;
};

TEST_F(TerminalEndToEnd, BannerUnderThePromptThenTheReportWithoutAnArticleFile) {
    ASSERT_TRUE(tmux.start(WRAPPED, dir));
    ASSERT_TRUE(tmux.wait_for("EXIT=")) << tmux.capture();
    std::string screen = tmux.capture();
    // rfind with position 0 only matches at the very start, so this asserts the screen begins with
    // the prompt line followed directly by the banner.
    EXPECT_EQ(screen.rfind("$ lucidawn\nDOS/4GW Protected Mode Run-time  Version 1.98\n", 0), 0u)
        << screen;
    EXPECT_NE(screen.find("\nthis is a text-mode mag, fool!  who needs protected-mode?!\n"),
              std::string::npos);
    EXPECT_TRUE(testing::internal::RE::PartialMatch(
        screen, "\nRuntime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n\nEXIT=2\n"))
        << screen;
    expect_terminal_given_back();
}

TEST_F(TerminalEndToEnd, SignalsGiveTheTerminalBack) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        // A fresh session per signal, since each run ends the program; dir is shared, so each run
        // overwrites the mode snapshots before they are compared.
        TmuxSession session;
        ASSERT_TRUE(session.start(WRAPPED, dir));
        ASSERT_TRUE(session.wait_for("DOS/4GW")) << session.capture();
        if (sig == SIGINT) {
            // Ctrl-C typed into the pane reaches the foreground program as the terminal's
            // interrupt, while the wrapper's trap keeps the shell alive to print the status.
            session.send_keys("C-c");
        } else {
            // The other signals go straight to the program's process, found as the child of the
            // pane's shell.
            int pid = session.program_pid();
            ASSERT_GT(pid, 0);
            kill(pid, sig);
        }
        ASSERT_TRUE(session.wait_for("EXIT=")) << session.capture();
        // A shell reports a death by signal as 128 plus the signal number, e.g. SIGTERM 15 gives
        // "EXIT=143".
        EXPECT_NE(session.capture().find("EXIT=" + std::to_string(128 + sig)), std::string::npos)
            << session.capture();
        EXPECT_EQ(read_file(dir + "/modes.before"), read_file(dir + "/modes.after"));
        EXPECT_EQ(session.cursor().back(), '1');
    }
}

// The glyphs go out as UTF-8 whatever the locale: one line says so first.
TEST_F(TerminalEndToEnd, ALocaleThatIsNotUtf8GetsAOneLineWarning) {
    // LC_ALL=C is set for the program only, overriding the pane's C.UTF-8 so the warning path is
    // taken.
    ASSERT_TRUE(tmux.start(wrapped_command("LC_ALL=C " LUCIDAWN_TERMINAL_EXE), dir));
    ASSERT_TRUE(tmux.wait_for("EXIT=")) << tmux.capture();
    std::string screen = tmux.capture();
    EXPECT_EQ(
        screen.rfind("$ lucidawn\n"
                     "lucidawn: warning: needs a UTF-8 terminal, the locale is ANSI_X3.4-1968\n"
                     "DOS/4GW Protected Mode Run-time  Version 1.98\n",
                     0),
        0u)
        << screen;
    expect_terminal_given_back();
}

} // namespace
