// `cmake --install` into a temporary prefix: the layout, the installed reader
// opening the issue installed beside it from anywhere, and the manual page.
#include "platform/build_config.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using testing::HasSubstr;

// The bytes a terminal sends for the Down arrow key (CSI B), written straight to the pty because
// PtyTerminal does no key-name translation.
const char* const ESC_DOWN = "\x1b[B";

// Each test gets its own fresh prefix holding a finished install; a fatal failure in SetUp skips
// the test body, so no test runs against a partial installation.
class Installed : public testing::Test {
  protected:
    void SetUp() override {
        prefix = make_temp_dir("prefix");
        // The first argument is the directory the command starts in.
        CommandRun run = run_command(prefix, CMAKE_COMMAND_PATH,
                                     {"--install", LUCIDAWN_BINARY_DIR, "--prefix", prefix});
        ASSERT_EQ(run.exit_code, 0) << run.stdout_text << run.stderr_text;
    }
    std::string prefix;
};

TEST_F(Installed, LayoutUnderThePrefix) {
    std::vector<std::string> files;
    // Every non-directory entry is kept as a path relative to the prefix, so the names compare
    // directly with the expected list.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix)) {
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), prefix).string());
    }
    // IsSupersetOf lets the installation hold more files than these without failing.
    EXPECT_THAT(files, testing::IsSupersetOf({
                           "bin/lucidawn",
                           "bin/lucidawn-headless",
                           "bin/lucidawn-import",
                           "share/lucidawn/issue/ARTICLE.DAT",
                           "share/lucidawn/issue/PICS.DAT",
                           "share/lucidawn/issue/MUSIC_1.DAT",
                           "share/lucidawn/issue/MUSIC_2.DAT",
                           "share/man/man1/lucidawn.1",
                           "share/man/man1/lucidawn-headless.1",
                           "share/man/man1/lucidawn-import.1",
                           "share/doc/lucidawn/README.md",
                           "share/doc/lucidawn/copyright",
                       }));
    // Each installed issue file must be byte-for-byte the one in the source tree's issue folder.
    for (const char* name : {"ARTICLE.DAT", "PICS.DAT", "MUSIC_1.DAT", "MUSIC_2.DAT"}) {
        EXPECT_EQ(read_file(prefix + "/share/lucidawn/issue/" + name),
                  read_file(std::string(LUCIDAWN_SOURCE_DIR) + "/issue/" + name))
            << name;
    }
    for (const char* exe : {"bin/lucidawn", "bin/lucidawn-headless", "bin/lucidawn-import"}) {
        // Only the owner's execute bit is checked, so a mode such as 0744 passes.
        EXPECT_NE(fs::status(prefix + "/" + exe).permissions() & fs::perms::owner_exec,
                  fs::perms::none)
            << exe;
    }
}

TEST_F(Installed, HeadlessReaderOpensTheInstalledIssueFromAnEmptyDirectoryAfterAMove) {
    // Nothing may depend on the prefix: move the whole installation first.
    std::string moved = prefix + ".moved";
    // Clears a ".moved" directory left behind by an earlier run, so the rename below does not fail
    // on an existing target.
    fs::remove_all(moved);
    fs::rename(prefix, moved);
    std::string empty = make_temp_dir("empty");
    // The keys walk the tune menu and open the article list; "--" ends the headless options, so
    // "-v" goes to the reader itself.
    CommandRun run = run_command(empty, moved + "/bin/lucidawn-headless",
                                 {"--keys", "down down down enter x", "--dump", empty + "/.dump",
                                  "--trace", empty + "/.trace", "--", "-v"});
    EXPECT_EQ(run.exit_code, 0) << run.stdout_text << run.stderr_text;
    std::string dump = read_file(empty + "/.dump");
    EXPECT_THAT(dump, HasSubstr("art gallery"));
    // The "end" field gives the reader's state once the keys ran out: it is idle, not stuck or
    // exited.
    EXPECT_EQ(dump_field(dump, "end"), "waiting for key");
    // The trace shows the issue file opened by its bare name.
    EXPECT_THAT(read_file(empty + "/.trace"), HasSubstr("open ARTICLE.DAT\n"));
    // Puts the installation back for the rest of the fixture's use; EXPECT failures above do not
    // return early, so this still runs.
    fs::rename(moved, prefix);
}

// The installed issue's folder is often not the user's to write: relative
// output names are taken from the folder the command was started in.
TEST_F(Installed, HeadlessOutputsWithRelativeNamesLandInTheStartingFolder) {
    std::string start = make_temp_dir("start");
    CommandRun run = run_command(start, prefix + "/bin/lucidawn-headless",
                                 {"--keys", "down down down enter x", "--dump", "menu.txt", "--png",
                                  "menu.png", "--trace", "menu.trace", "--", "-v"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_THAT(read_file(start + "/menu.txt"), HasSubstr("art gallery"));
    // A PNG file starts with byte 0x89 and then "PNG", so bytes 1 to 3 identify it.
    EXPECT_EQ(read_file(start + "/menu.png").substr(1, 3), "PNG");
    EXPECT_THAT(read_file(start + "/menu.trace"), HasSubstr("open ARTICLE.DAT\n"));
    // The issue folder must hold exactly the four installed files: none of the outputs may have
    // landed there.
    std::vector<std::string> in_issue;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(prefix + "/share/lucidawn/issue"))
        in_issue.push_back(entry.path().filename().string());
    std::sort(in_issue.begin(), in_issue.end());
    EXPECT_EQ(in_issue,
              (std::vector<std::string>{"ARTICLE.DAT", "MUSIC_1.DAT", "MUSIC_2.DAT", "PICS.DAT"}));
}

TEST_F(Installed, ReaderInTheTerminalReachesTheMainMenuFromAnEmptyDirectory) {
    std::string empty = make_temp_dir("empty");
    PtyTerminal term;
    ASSERT_TRUE(term.start(empty, {prefix + "/bin/lucidawn", "-v"}, {"SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(term.wait_for("silence")) << term.screen_text();
    // Three Down arrows and a carriage return, the same choice the headless tests make with "down
    // down down enter".
    term.send(std::string(ESC_DOWN) + ESC_DOWN + ESC_DOWN + "\r");
    ASSERT_TRUE(term.wait_for("E L E C T R O N I C")) << term.screen_text();
    term.send("x");
    ASSERT_TRUE(term.wait_for("art gallery")) << term.screen_text();
}

TEST_F(Installed, ManualPageRendersWithoutWarnings) {
    std::string page = prefix + "/share/man/man1/lucidawn.1";
    std::string dir = make_temp_dir("man");
    // -ww turns on all warnings and -z throws the rendering away, so any warning appears only on
    // stderr, which must stay empty.
    CommandRun groff = run_command(dir, "groff", {"-ww", "-z", "-man", "-Tutf8", page});
    EXPECT_EQ(groff.exit_code, 0);
    EXPECT_EQ(groff.stderr_text, "");

    // MANWIDTH fixes the layout at 80 columns whatever terminal the tests run in; env sets it just
    // for this one command.
    CommandRun man = run_command(dir, "env", {"MANWIDTH=80", "man", "--warnings", "-l", page});
    EXPECT_EQ(man.exit_code, 0);
    EXPECT_EQ(man.stderr_text, "");
    // The page's header or footer must name the version the build was configured with.
    EXPECT_THAT(man.stdout_text, HasSubstr(std::string("lucidawn ") + LUCIDAWN_VERSION));
    for (const char* section : {"SYNOPSIS", "OPTIONS", "KEYS", "ENVIRONMENT", "EXIT STATUS",
                                "FILES", "MIDAS", "LUCIDAWN_COLOR", "SDL_AUDIODRIVER", "--issue"}) {
        EXPECT_THAT(man.stdout_text, HasSubstr(section));
    }
}

TEST_F(Installed, ImporterMakesAPictureTheInstalledReaderShows) {
    std::string dir = make_temp_dir("import");
    // A tiny ANSI picture: bold yellow on blue, then a colour reset and CR LF.
    write_file(dir + "/art.ans", "\x1b[1;33;44minstalled art\x1b[0m\r\n");
    CommandRun run = run_command(dir, prefix + "/bin/lucidawn-import",
                                 {"--pics", "PICS.DAT", "--title", "from the prefix", "art.ans"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    // The literal is split because "\x9ffrom" would read the f as a further hex digit; the title
    // is stored after a 0x9f byte and ended by CR LF.
    EXPECT_THAT(read_file(dir + "/PICS.DAT"), HasSubstr("\x9f"
                                                        "from the prefix\r\n"));

    std::string page = prefix + "/share/man/man1/lucidawn-import.1";
    CommandRun man = run_command(dir, "env", {"MANWIDTH=80", "man", "--warnings", "-l", page});
    EXPECT_EQ(man.exit_code, 0);
    EXPECT_EQ(man.stderr_text, "");
    for (const char* section :
         {"SYNOPSIS", "OPTIONS", "EXIT STATUS", "--pics", "--issue", "--info"})
        EXPECT_THAT(man.stdout_text, HasSubstr(section));
}

} // namespace
