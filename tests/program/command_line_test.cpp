// The options both executables take beside the reader's own command line:
// --help, --version and --issue DIR.
#include "platform/build_config.h"
#include "tests/program/magazine_run.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The issue directory in the source tree, holding the data files.
const std::string BUNDLED_ISSUE = std::string(LUCIDAWN_SOURCE_DIR) + "/issue";

// stdout_has is the text looked for on standard output here; the second test reuses it for
// standard error.
struct InfoCase {
    const char* executable;
    std::vector<std::string> args;
    int exit_code;
    std::string stdout_start;
    std::string stdout_has;
};

// --help and --version win over every other argument and position: after -v, after an unknown
// word, after "--" for the headless build, and even with an --issue directory that does not exist.
TEST(CommandLine, HelpAndVersionPrintAndExitWithoutTouchingTheTerminal) {
    const std::string version = LUCIDAWN_VERSION;
    const InfoCase cases[] = {
        {LUCIDAWN_TERMINAL_EXE, {"--help"}, 0, "usage: lucidawn [-v] [--issue DIR] ", "MIDAS"},
        {LUCIDAWN_TERMINAL_EXE, {"-v", "--help"}, 0, "usage: lucidawn ", "--version"},
        {LUCIDAWN_TERMINAL_EXE, {"--version"}, 0, "lucidawn " + version + "\n", ""},
        {LUCIDAWN_TERMINAL_EXE, {"--window", "--version"}, 0, "lucidawn " + version + "\n", ""},
        {LUCIDAWN_TERMINAL_EXE, {"--version", "--issue", "/nonexistent"}, 0, "lucidawn ", ""},
        {LUCIDAWN_HEADLESS_EXE, {"--help"}, 0, "usage: lucidawn-headless ", "--keys KEYS"},
        {LUCIDAWN_HEADLESS_EXE, {"--dump", "d", "--help"}, 0, "usage: lucidawn-headless ", "--png"},
        {LUCIDAWN_HEADLESS_EXE, {"--", "-v", "--help"}, 0, "usage: lucidawn-headless ", ""},
        {LUCIDAWN_HEADLESS_EXE, {"--version"}, 0, "lucidawn-headless " + version + "\n", ""},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.executable << " " << testing::PrintToString(c.args));
        std::string dir = make_temp_dir("info");
        CommandRun run = run_command(dir, c.executable, c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.stderr_text;
        EXPECT_THAT(run.stdout_text, StartsWith(c.stdout_start));
        EXPECT_THAT(run.stdout_text, HasSubstr(c.stdout_has));
        // Plain text: no terminal control, nothing on standard error.
        EXPECT_EQ(run.stdout_text.find('\x1b'), std::string::npos);
        EXPECT_EQ(run.stderr_text, "");
        // The "--dump d" case names a relative path, so a dump would land in the run's directory
        // as "d".
        EXPECT_FALSE(std::ifstream(dir + "/d").good()) << "a dump was written";
    }
    // The version consists of digits and dots only.
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

// A malformed option exits with 64; a directory that cannot be entered exits with 66. Both exit
// codes come with a message on standard error and nothing on standard output.
TEST(CommandLine, BadIssueOptionsFailBeforeTheProgramStarts) {
    std::string dir = make_temp_dir("bad");
    // Before "--", --issue is a headless option, so a missing value gives the headless usage text.
    // After "--", the reader's own message appears. An unknown word is a usage error before "--".
    const InfoCase cases[] = {
        {LUCIDAWN_TERMINAL_EXE, {"--issue"}, 64, "", "--issue needs a directory"},
        {LUCIDAWN_TERMINAL_EXE, {"-v", "--issue="}, 64, "", "--issue needs a directory"},
        {LUCIDAWN_TERMINAL_EXE, {"--issue", dir + "/none"}, 66, "", "cannot enter " + dir},
        {LUCIDAWN_HEADLESS_EXE, {"--issue"}, 64, "", "usage: lucidawn-headless"},
        {LUCIDAWN_HEADLESS_EXE, {"--", "--issue"}, 64, "", "--issue needs a directory"},
        {LUCIDAWN_HEADLESS_EXE, {"--issue", dir + "/none"}, 66, "", "No such file or directory"},
        {LUCIDAWN_HEADLESS_EXE, {"--word", "x"}, 64, "", "usage: lucidawn-headless"},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.executable << " " << testing::PrintToString(c.args));
        CommandRun run = run_command(dir, c.executable, c.args);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.stdout_text, "");
        EXPECT_THAT(run.stderr_text, HasSubstr(c.stdout_has));
    }
}

// program_args reach the reader itself; headless_options are taken by the headless executable.
struct IssueCase {
    const char* name;
    std::vector<std::string> headless_options; // before "--"
    std::vector<std::string> program_args;     // after "--"
    bool at_main_menu;                         // else "Runtime error 002", exit 2
    bool effects_off;
};

TEST(CommandLine, IssueDirectoryAndTheReadersOwnArguments) {
    // The run starts in cwd, which holds no data files, so only --issue can supply them.
    std::string cwd = make_temp_dir("cwd"); // holds no issue
    std::string empty = make_temp_dir("empty");
    // "-v" counts only as the first word left once --issue DIR is taken out. So {"--issue", DIR,
    // "-v"} leaves {"-v"} and turns effects off, while {"--word", "-v", ...} leaves "-v" second
    // and does not.
    const IssueCase cases[] = {
        {"the issue in DIR", {}, {"--issue", BUNDLED_ISSUE}, true, false},
        {"--issue=DIR", {}, {"--issue=" + BUNDLED_ISSUE}, true, false},
        {"a headless option", {"--issue", BUNDLED_ISSUE}, {}, true, false},
        {"-v before it", {}, {"-v", "--issue", BUNDLED_ISSUE}, true, true},
        {"-v after it", {}, {"--issue", BUNDLED_ISSUE, "-v"}, true, true},
        {"an unknown word is ignored", {}, {"--word", "--issue", BUNDLED_ISSUE}, true, false},
        {"-v after an unknown word", {}, {"--word", "-v", "--issue", BUNDLED_ISSUE}, true, false},
        {"a DIR without the files", {}, {"--issue", empty}, false, false},
        {"no DIR and none here", {}, {}, false, false},
    };
    for (const IssueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys, dump and trace paths go before "--" as headless options; the case's own words
        // follow.
        std::vector<std::string> args = {"--keys",       SILENCE_KEYS + "x", "--dump",
                                         cwd + "/.dump", "--trace",          cwd + "/.trace"};
        args.insert(args.end(), c.headless_options.begin(), c.headless_options.end());
        args.push_back("--");
        args.insert(args.end(), c.program_args.begin(), c.program_args.end());
        CommandRun run = run_command(cwd, LUCIDAWN_HEADLESS_EXE, args);
        HeadlessRun dump;
        dump.dump = read_file(cwd + "/.dump");
        split_dump(dump.dump, &dump.rows, &dump.attr_rows);
        std::string trace = read_file(cwd + "/.trace");
        if (c.at_main_menu) {
            EXPECT_EQ(run.exit_code, 0) << run.stdout_text;
            // "F888" means the first main-menu item shows the selected foreground and the others
            // do not.
            EXPECT_EQ(main_menu_looks(dump), "F888") << dump.dump;
            EXPECT_EQ(dump_field(dump.dump, "end"), "waiting for key");
        } else {
            EXPECT_EQ(run.exit_code, 2);
            EXPECT_TRUE(testing::internal::RE::PartialMatch(
                run.stdout_text, "^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n$"))
                << run.stdout_text;
            EXPECT_EQ(dump_field(dump.dump, "end"), "exit 2");
        }
        // The fade after the banner pauses 20 ms a step unless "-v" took effect.
        if (c.at_main_menu) {
            // The fade is checked only when the run reached the main menu.
            EXPECT_EQ(trace.find("delay 20\n") == std::string::npos, c.effects_off) << trace;
        }
        // The data files are opened by their names, relative to DIR.
        EXPECT_THAT(trace, HasSubstr("open ARTICLE.DAT"));
    }
}

} // namespace
