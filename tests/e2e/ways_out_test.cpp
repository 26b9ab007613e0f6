// Every way the reader can end, in a real terminal: the terminal comes back
// as it was (modes, cursor, colours), the exit status is the expected one, no
// sound goes on playing and no process is left.
#include "tests/e2e/e2e_issue.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/test_support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>

namespace {

struct WayOut {
    const char* name;
    const char* environment; // set for the program only
    bool pictures;           // PICS.DAT present
    const char* tune_keys;   // in the tune menu
    bool title_screen;       // a key is typed at the title screen
    bool main_menu;          // the main menu is reached
    const char* menu_keys;   // typed at the main menu (tmux key names)
    int signal;              // sent at the main menu instead
    bool tune_plays;
    int exit_code;
    const char* last_words; // shown when the program has ended; "": a cleared screen
};

const WayOut WAYS_OUT[] = {
    {"ClosingScreen", "", true, "Down Enter", true, true, "Escape", 0, true, 0,
     "thank you for checking out lucidawn."},
    {"TuneMenuQuit", "", true, "Enter Enter", false, false, "", 0, false, 0, ""},
    {"FatalErrorWhileATunePlays", "", false, "Down Enter", true, false, "", 0, true, 2,
     "Runtime error 002 at "},
    {"MidasError", "MIDAS=-s9", true, "Down Enter", false, false, "", 0, false, 0,
     "MIDAS Error: Illegal Sound Device"},
    // A signal leaves the main menu on the screen.
    {"CtrlC", "", true, "Down Enter", true, true, "C-c", 0, true, 130, "art gallery"},
    {"Sigterm", "", true, "Down Enter", true, true, "", SIGTERM, true, 128 + SIGTERM,
     "art gallery"},
    {"Sighup", "", true, "Down Enter", true, true, "", SIGHUP, true, 128 + SIGHUP, "art gallery"},
    // Signals that the reader has no use for end it by the same signal.
    {"Sigusr1", "", true, "Down Enter", true, true, "", SIGUSR1, true, 128 + SIGUSR1,
     "art gallery"},
    {"Sigalrm", "", true, "Down Enter", true, true, "", SIGALRM, true, 128 + SIGALRM,
     "art gallery"},
};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

// Ended: no such process, or one that only waits to be reaped.
bool process_gone(int pid) {
    if (kill(pid, 0) != 0) return errno == ESRCH;
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

long file_size(const std::string& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<long>(size);
}

bool wait_for_growth(const std::string& path, int timeout_ms = 15000) {
    long first = file_size(path);
    for (int waited = 0; waited < timeout_ms; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        long now = file_size(path);
        if (now > 0 && now > first) return true;
    }
    return false;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The row of the shell's status line ("EXIT=N"), or the screen's size.
size_t exit_row_of(const std::vector<std::string>& screen) {
    size_t row = 0;
    while (row < screen.size() && screen[row].rfind("EXIT=", 0) != 0)
        row++;
    return row;
}

// The terminal is as the shell left it: the same modes, reads that block,
// the cursor shown, and no colour of the program's on the shell's status line.
void expect_terminal_given_back(const TmuxSession& tmux, size_t exit_row) {
    EXPECT_EQ(read_file(tmux.dir + "/modes.before"), read_file(tmux.dir + "/modes.after"));
    EXPECT_EQ(read_file(tmux.dir + "/input.after"), "blocking\n");
    EXPECT_EQ(tmux.cursor().back(), '1') << "cursor hidden after the program ended";
    std::string coloured = tmux.capture(true, true);
    ASSERT_LT(exit_row, static_cast<size_t>(tmux.rows));
    PaneCell status = tmux.cells(coloured)[exit_row * tmux.columns];
    EXPECT_TRUE(status.fg == -1 && status.bg == -1 && status.plain)
        << testing::PrintToString(lines_of(coloured)[exit_row]);
}

class WaysOut : public testing::TestWithParam<WayOut> {
  protected:
    void SetUp() override {
        if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
        dir = make_issue("ways-out", GetParam().pictures);
    }
    std::string dir;
    TmuxSession tmux;
};

TEST_P(WaysOut, TheTerminalComesBackAndNothingGoesOn) {
    const WayOut& way = GetParam();
    std::string audio = dir + "/audio.raw";
    std::string command = std::string("env ") + way.environment + " " + PLAYER;
    ASSERT_TRUE(tmux.start(wrapped_command(command), dir));

    ASSERT_TRUE(tmux.wait_for("silence")) << tmux.capture();
    int pid = tmux.program_pid();
    ASSERT_GT(pid, 0);
    tmux.send_keys(way.tune_keys);
    if (way.tune_plays) {
        ASSERT_TRUE(wait_for_growth(audio)) << "no tune playing";
    }
    if (way.title_screen) {
        ASSERT_TRUE(tmux.wait_for("E L E C T R O N I C")) << tmux.capture();
        tmux.send_keys("x");
    }
    if (way.main_menu) {
        ASSERT_TRUE(tmux.wait_for("art gallery")) << tmux.capture();
        if (way.signal != 0)
            kill(pid, way.signal);
        else
            tmux.send_keys(way.menu_keys);
    }
    ASSERT_TRUE(tmux.wait_for("EXIT=", 30000)) << tmux.capture();

    // The shell's status line comes back below the emulated cursor.
    std::vector<std::string> screen = lines_of(tmux.capture());
    size_t exit_row = exit_row_of(screen);
    ASSERT_LT(exit_row, screen.size()) << tmux.capture();
    // (The rest of the line still shows what the program left there.)
    std::string status =
        screen[exit_row].substr(0, screen[exit_row].find_first_not_of("EXIT=0123456789"));
    EXPECT_EQ(status, "EXIT=" + std::to_string(way.exit_code)) << tmux.capture();
    if (*way.last_words != '\0') {
        EXPECT_NE(tmux.capture().find(way.last_words), std::string::npos) << tmux.capture();
    }

    expect_terminal_given_back(tmux, exit_row);

    // The sound has stopped for good and the program is gone.
    long size = file_size(audio);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(file_size(audio), size) << "sound still playing after the end";
    EXPECT_TRUE(process_gone(pid)) << "the program is still there";
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, WaysOut, testing::ValuesIn(WAYS_OUT),
                         [](const testing::TestParamInfo<WayOut>& info) {
                             return std::string(info.param.name);
                         });

// After the closing screen the prompt comes back on the line below the
// emulated cursor (column 1 of row 22), and the closing text stays.
TEST(WaysOutClosingScreen, ThePromptComesBackBelowTheClosingText) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    std::string dir = make_issue("closing", true);
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(wrapped_command(LUCIDAWN_TERMINAL_EXE " -v"), dir));
    ASSERT_TRUE(silence_to_main_menu(tmux));
    tmux.send_keys("Escape");
    ASSERT_TRUE(tmux.wait_for("EXIT=", 30000)) << tmux.capture();
    std::vector<std::string> screen = lines_of(tmux.capture());
    ASSERT_GE(screen.size(), 23u) << tmux.capture();
    EXPECT_EQ(screen[8].rfind("    thank you for checking out lucidawn.", 0), 0u) << tmux.capture();
    EXPECT_EQ(screen[19].rfind("    check it out.  thank you.", 0), 0u) << tmux.capture();
    EXPECT_EQ(screen[21], "") << tmux.capture();
    EXPECT_EQ(screen[22], "EXIT=0") << tmux.capture();
}

// A terminal that goes away under the program while a tune plays.
TEST(WaysOutTerminalClosed, TheProgramAndItsTuneEnd) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    std::string dir = make_issue("closed", true);
    std::string audio = dir + "/audio.raw";
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(PLAYER, dir));
    ASSERT_TRUE(tmux.wait_for("silence")) << tmux.capture();
    int pid = tmux.program_pid();
    ASSERT_GT(pid, 0);
    tmux.send_keys("Down Enter");
    ASSERT_TRUE(wait_for_growth(audio)) << "no tune playing";
    ASSERT_TRUE(tmux.wait_for("E L E C T R O N I C")) << tmux.capture();
    tmux.send_keys("x");
    ASSERT_TRUE(tmux.wait_for("art gallery")) << tmux.capture();
    tmux.close();
    bool gone = false;
    for (int waited = 0; waited < 15000 && !gone; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gone = process_gone(pid);
    }
    EXPECT_TRUE(gone) << "the program outlived its terminal";
    long size = file_size(audio);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(file_size(audio), size) << "sound still playing after the end";
}

// Standard input that is not the terminal: what the frames did to the
// terminal (colours, hidden cursor) is undone all the same.
struct InputCase {
    const char* name;
    const char* command; // the reader's standard input, or keys piped into it
    const char* keys;    // tmux key names typed once the tune menu shows, if any
    int exit_code;
};

const InputCase INPUT_CASES[] = {
    {"DevNullThenCtrlC", "PROGRAM < /dev/null", "C-c", 130},
    // Silence, any key at the title, Esc at the main menu.
    {"KeysPipedIn", "printf '\\033[B\\033[B\\033[B\\rx\\033' | PROGRAM", nullptr, 0},
};

class InputNotATerminal : public testing::TestWithParam<InputCase> {};

TEST_P(InputNotATerminal, TheTerminalComesBackAllTheSame) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    const InputCase& c = GetParam();
    std::string dir = make_issue("stdin", true);
    std::string command = c.command;
    command.replace(command.find("PROGRAM"), 7, PLAYER);
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(wrapped_command(command), dir));
    if (c.keys != nullptr) {
        ASSERT_TRUE(tmux.wait_for("silence")) << tmux.capture();
        tmux.send_keys(c.keys);
    }
    ASSERT_TRUE(tmux.wait_for("EXIT=", 30000)) << tmux.capture();

    std::vector<std::string> screen = lines_of(tmux.capture());
    size_t exit_row = exit_row_of(screen);
    ASSERT_LT(exit_row, screen.size()) << tmux.capture();
    EXPECT_EQ(screen[exit_row].rfind("EXIT=" + std::to_string(c.exit_code), 0), 0u)
        << tmux.capture();
    expect_terminal_given_back(tmux, exit_row);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputNotATerminal, testing::ValuesIn(INPUT_CASES),
                         [](const testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.name);
                         });

// Standard output that is not a terminal: nobody would see the screen, and
// the terminal on standard input would be left in line mode. The reader says
// so and ends before its banner.
TEST(OutputNotATerminal, TheReaderSaysItNeedsOneAndEnds) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    std::string dir = make_issue("stdout", true);
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(wrapped_command(std::string(PLAYER) + " > out.txt"), dir));
    ASSERT_TRUE(tmux.wait_for("EXIT=", 30000)) << tmux.capture();
    std::string shown = tmux.capture();
    EXPECT_NE(shown.find("EXIT=1"), std::string::npos) << shown;
    EXPECT_NE(shown.find("standard output is not a terminal"), std::string::npos) << shown;
    EXPECT_NE(shown.find("lucidawn-headless"), std::string::npos) << shown;
    EXPECT_EQ(read_file(dir + "/out.txt"), "");
    EXPECT_EQ(read_file(dir + "/modes.before"), read_file(dir + "/modes.after"));
}

// A terminal too small for the screen shows only the size message; when the
// program ends, the last screen's text is printed so that its last words
// (here a "MIDAS" error's) reach the user.
TEST(SmallTerminal, TheLastScreensTextIsShownAtTheEnd) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    std::string dir = make_issue("small", true);
    TmuxSession tmux;
    tmux.columns = 70;
    tmux.rows = 20;
    ASSERT_TRUE(tmux.start(wrapped_command(std::string("env MIDAS=-s9 ") + PLAYER), dir));
    ASSERT_TRUE(tmux.wait_for("lucidawn needs 80x25.")) << tmux.capture();
    tmux.send_keys("Down Enter");
    ASSERT_TRUE(tmux.wait_for("EXIT=", 30000)) << tmux.capture();
    std::vector<std::string> screen = lines_of(tmux.capture());
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen[0], "MIDAS Error: Illegal Sound Device") << tmux.capture();
    EXPECT_EQ(screen[1], "EXIT=0") << tmux.capture();
    EXPECT_EQ(read_file(dir + "/modes.before"), read_file(dir + "/modes.after"));
    EXPECT_EQ(tmux.cursor().back(), '1');
}

} // namespace
