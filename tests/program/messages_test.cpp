// Messages that repeat what a user gave (a folder, a file name, an option, a
// key, an environment variable) show its control bytes escaped in every
// edition's start-up, so that none reaches the terminal raw.
#include "tests/program/magazine_run.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using testing::HasSubstr;

// A title change, a bell, a screen clear, a line end, a C1 CSI, and a
// printable character that is not ASCII.
const std::string HOSTILE = "\x1b]0;owned\x07\x1b[2J\n\x9b"
                            "1m\xc3\xbc";
const std::string SHOWN = "\\x1b]0;owned\\x07\\x1b[2J\\x0a\\x9b1m\xc3\xbc";

struct MessageCase {
    const char* name;
    std::string executable;
    std::vector<std::string> args;
    int exit_code;
    std::string message; // the whole of standard error's first line
};

TEST(Messages, WhatAUserGaveIsShownWithItsControlBytesEscaped) {
    std::string start = make_temp_dir("start");
    std::string missing = start + "/" + HOSTILE;
    std::string missing_shown = start + "/" + SHOWN;
    // lucidawn in a folder of that name: the window edition it hands over to
    // is looked for beside it, and is not there.
    std::string odd_folder = start + "/bin" + HOSTILE;
    fs::create_directory(odd_folder);
    fs::copy_file(LUCIDAWN_TERMINAL_EXE, odd_folder + "/lucidawn");
    const std::string headless = LUCIDAWN_HEADLESS_EXE;
    const std::string terminal = LUCIDAWN_TERMINAL_EXE;
    const MessageCase cases[] = {
        {"lucidawn --issue",
         terminal,
         {"--issue", missing},
         66,
         "lucidawn: cannot enter " + missing_shown + ": No such file or directory"},
        {"lucidawn --window --issue",
         terminal,
         {"--window", "--issue", missing},
         66,
         "lucidawn-window: cannot enter " + missing_shown + ": No such file or directory"},
        {"lucidawn-headless --issue",
         headless,
         {"--issue", missing},
         66,
         "lucidawn-headless: cannot enter " + missing_shown + ": No such file or directory"},
        {"the reader's --issue",
         headless,
         {"--", "-v", "--issue=" + missing},
         66,
         "lucidawn-headless: cannot enter " + missing_shown + ": No such file or directory"},
        {"an unknown option",
         headless,
         {"--" + HOSTILE, "x"},
         64,
         "lucidawn-headless: unknown option --" + SHOWN},
        {"an unknown key",
         headless,
         {"--keys", "enter " + HOSTILE},
         64,
         "lucidawn-headless: unknown key token: \\x1b]0;owned\\x07\\x1b[2J"},
        {"an output file",
         headless,
         {"--dump", missing + "/dump"},
         73,
         "lucidawn-headless: cannot write " + missing_shown + "/dump: No such file or directory"},
        {"the window edition's path",
         odd_folder + "/lucidawn",
         {"--window"},
         1,
         "lucidawn: cannot start the window edition " + start + "/bin" + SHOWN +
             "/lucidawn-window: No such file or directory"},
        {"SDL's reason",
         "/usr/bin/env",
         {"DISPLAY=:1", "SDL_VIDEODRIVER=" + HOSTILE, terminal, "--window", "--issue",
          LUCIDAWN_SOURCE_DIR "/issue"},
         1,
         "lucidawn: cannot open a window on the display (video: " + SHOWN + " not available)"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRun run = run_command(start, c.executable, c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.stderr_text;
        std::string first_line = run.stderr_text.substr(0, run.stderr_text.find('\n'));
        EXPECT_EQ(first_line, c.message);
        for (char byte : run.stderr_text) {
            auto b = static_cast<unsigned char>(byte);
            EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7f && b != 0x9b))
                << "a raw byte " << int{b} << " in " << testing::PrintToString(run.stderr_text);
        }
        EXPECT_EQ(run.stdout_text, "");
    }
}

} // namespace
