// A quit while the terminal reads nothing (a frozen link, a paused terminal):
// when it reads again, however much later, it gets its 16 colours, its modes
// and its cursor back, and no sequence the program wrote is lost or cut.
#include "tests/e2e/e2e_issue.h"
#include "tests/e2e/output_checks.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

struct QuitCase {
    const char* name;
    bool ctrl_c;     // typed at the terminal, else SIGTERM sent
    bool sent_twice; // again a second later, while the program waits
    int stall_ms;    // how long after the quit the terminal reads again
    int exit_code;
};

const QuitCase CASES[] = {
    // Far longer than any wait the program once gave up after; a second
    // signal ends the wait for frames, not the one for the restore.
    {"SigtermTwice", false, true, 30000, 128 + SIGTERM},
    // The tty itself must not drop the output queued for the terminal.
    {"CtrlC", true, false, 5000, 128 + SIGINT},
};

// An article of many different pages.
std::string long_article() {
    std::string article = "\x9f Introduction\r\n\xa0 the editors\r\n";
    for (int line = 1; line <= 2000; line++) {
        article += "line " + std::to_string(line) + ":";
        for (int word = 0; word < 8; word++)
            article += " " + std::to_string(line * 7919 + word * 104729);
        article += "\r\n";
    }
    return article + "\xa1\r\n";
}

class StalledQuit : public testing::TestWithParam<QuitCase> {};

TEST_P(StalledQuit, TheTerminalGetsEverythingBackWhenItReadsAgain) {
    const QuitCase& c = GetParam();
    std::string dir = make_issue("stalled_quit", true);
    write_file(dir + "/ARTICLE.DAT", long_article());
    PtyTerminal term;
    term.answers_palette = true;
    ASSERT_TRUE(term.start(dir, {LUCIDAWN_TERMINAL_EXE, "-v"}, {"SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(silence_to_main_menu(term));
    ASSERT_GE(term.palette_sets, 16) << "not drawing in the terminal's own colours";
    term.send("\r");
    ASSERT_TRUE(term.wait_for("line 1:")) << term.screen_text();

    // The terminal stops reading; the reader pages on until the tty holds
    // all it can and frames wait in the program.
    for (int page = 0; page < 40; page++) {
        term.send("\x1b[6~");
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    wait_until_stalled(term);
    ASSERT_GT(term.unread_bytes(), 0);
    auto quit = [&] {
        if (c.ctrl_c)
            term.send("\x03");
        else
            kill(term.pid, SIGTERM);
    };
    quit();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (c.sent_twice) quit();
    std::this_thread::sleep_for(std::chrono::milliseconds(c.stall_ms - 1000));
    EXPECT_EQ(waitpid(term.pid, nullptr, WNOHANG), 0) << "ended before the terminal had it all";

    EXPECT_EQ(term.wait_exit(), c.exit_code);
    EXPECT_EQ(term.output_flushes, 0) << "the tty dropped output the terminal had not read";
    EXPECT_TRUE(split_sequences(term.raw).empty()) << split_sequences(term.raw).front();
    EXPECT_TRUE(term.unrecognised.empty()) << term.unrecognised.front();
    EXPECT_TRUE(palette_given_back(term));
    ModesLeft m = modes_left(term.raw);
    EXPECT_FALSE(m.synchronized_update);
    EXPECT_FALSE(m.scroll_region);
    EXPECT_FALSE(m.cursor_hidden);
    EXPECT_TRUE(term.cursor_visible);
    // The restore whole, with the cursor placed, then the line end, last.
    static const std::regex RESTORE_LAST(
        "\x1b\\[\\?2026l\x1b\\[0m\x1b\\[r\x1b\\[[0-9]+;[0-9]+H\x1b\\[\\?25h\r+\n$");
    std::string end = term.raw.substr(term.raw.size() - std::min<size_t>(200, term.raw.size()));
    EXPECT_TRUE(std::regex_search(end, RESTORE_LAST)) << testing::PrintToString(end);
}

INSTANTIATE_TEST_SUITE_P(Cases, StalledQuit, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<QuitCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
