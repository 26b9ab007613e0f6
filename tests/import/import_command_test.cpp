// lucidawn-import as a command: where pictures go, the 18-record limit,
// one-line errors with the file and byte offset, nothing half-written, and
// --info.
#include "tests/support/test_support.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CommandRun import(const std::string& dir, const std::vector<std::string>& args) {
    return run_command(dir, LUCIDAWN_IMPORT_EXE, args);
}

// Unlike the console test's builder, this one starts with the Ctrl-Z and writes the width as two
// bytes, low byte first. In a file, the data type byte sits 95 bytes after the Ctrl-Z and the
// width byte 97 bytes after it.
std::string sauce(const std::string& title, const std::string& author, const std::string& group,
                  int width, int flags, int data_type = 1) {
    std::string r = "\x1aSAUCE00" + title + std::string(35 - title.size(), ' ');
    r +=
        author + std::string(20 - author.size(), ' ') + group + std::string(20 - group.size(), ' ');
    r += "19970101" + std::string(4, '\0');
    r += static_cast<char>(data_type);
    r += '\x01';
    r += static_cast<char>(width & 0xFF);
    r += static_cast<char>(width >> 8);
    r += std::string(6, '\0') + '\0' + static_cast<char>(flags) + "IBM VGA" + std::string(15, '\0');
    return r;
}

// The names are sorted, so comparisons with fixed lists do not depend on the directory's order.
std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Counts newlines, used to check that an error is a single line.
int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ImportCommand, PicturesGoIntoPicsDatWithTheirSauceNames) {
    std::string dir = make_temp_dir("pics");
    write_file(dir + "/a.ans",
               "\x1b[1;34mblue\r\n" + sauce("  Night Owl ", "kettle", "ACiD", 80, 0));
    write_file(dir + "/b.asc", "plain text\r\n");
    CommandRun run = import(dir, {"--pics", "PICS.DAT", "a.ans", "b.asc"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    std::string pics = read_file(dir + "/PICS.DAT");
    // The first picture starts with 0x9F, the SAUCE title without its surrounding spaces, then
    // 0xA0 and "author/group", a blank line, and a body that begins by homing the cursor.
    EXPECT_EQ(pics.rfind("\x9fNight Owl\r\n\xa0kettle/ACiD\r\n\r\n\x1b[H", 0), 0u);
    // Without SAUCE, the title is the file name without its extension and the byline is empty.
    EXPECT_NE(pics.find("\x9f"
                        "b\r\n\xa0\r\n\r\n\x1b[H"),
              std::string::npos);
    // Two pictures give exactly two 0xA1 bytes.
    EXPECT_EQ(std::count(pics.begin(), pics.end(), '\xa1'), 2);
    // Titles given on the command line are UTF-8, stored in code page 437.
    CommandRun named =
        import(dir, {"--pics", "PICS.DAT", "--title", "café", "--byline", "zoë", "b.asc"});
    ASSERT_EQ(named.exit_code, 0) << named.stderr_text;
    // In code page 437, é is 0x82 and ë is 0x89.
    EXPECT_NE(read_file(dir + "/PICS.DAT")
                  .find("\x9f"
                        "caf\x82\r\n\xa0zo\x89\r\n"),
              std::string::npos);
    // No temporary files are left beside the output.
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"PICS.DAT", "a.ans", "b.asc"}));
}

TEST(ImportCommand, BadFilesGiveOneLineWithTheFileAndByte) {
    std::string dir = make_temp_dir("bad");
    write_file(dir + "/wide.ans", "wide art" + sauce("w", "a", "g", 132, 0));
    write_file(dir + "/xbin.xb", "XBIN" + sauce("x", "a", "g", 80, 0, 6));
    write_file(dir + "/empty.ans", "\x1a"
                                   "SAUCE? no");
    write_file(dir + "/cells.bin", "a\x07");
    struct Case {
        const char* file;
        const char* message;
    };
    // The offsets follow from sauce(): "wide art" is 8 bytes and the width byte is 97 bytes into
    // the record, so byte 105. "XBIN" is 4 bytes and the data type is 95 bytes in, so byte 99. A
    // file that starts with Ctrl-Z fails at byte 0. A missing file has no byte offset.
    const Case cases[] = {
        {"wide.ans", "lucidawn-import: wide.ans: byte 105: SAUCE gives a width of 132 columns; the "
                     "reader shows 80\n"},
        {"xbin.xb", "lucidawn-import: xbin.xb: byte 99: SAUCE says XBin, not ANSI or plain text\n"},
        {"empty.ans", "lucidawn-import: empty.ans: byte 0: no art before the Ctrl-Z\n"},
        {"cells.bin",
         "lucidawn-import: cells.bin: byte 0: a BinaryText file holds cells, not ANSI; "
         "save it as .ans first\n"},
        {"missing.ans", "lucidawn-import: missing.ans: cannot read: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CommandRun run = import(dir, {"--pics", "PICS.DAT", c.file});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.stderr_text, c.message);
    }
    // None of the failing runs creates PICS.DAT.
    EXPECT_FALSE(std::filesystem::exists(dir + "/PICS.DAT"));
}

TEST(ImportCommand, OneBadFileAmongManyWritesNothing) {
    std::string dir = make_temp_dir("all-or-nothing");
    write_file(dir + "/good.ans", "good\r\n");
    write_file(dir + "/wide.ans", "wide" + sauce("w", "a", "g", 100, 0));
    write_file(dir + "/PICS.DAT", "\x9fold\r\n\xa0me\r\n\r\n\x1b[Hold\xa1\r\n");
    std::string before = read_file(dir + "/PICS.DAT");
    // good.ans comes first and is valid, yet the existing PICS.DAT stays byte for byte as it was.
    CommandRun run = import(dir, {"--pics", "PICS.DAT", "good.ans", "wide.ans"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(lines(run.stderr_text), 1) << run.stderr_text;
    EXPECT_EQ(read_file(dir + "/PICS.DAT"), before);
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"PICS.DAT", "good.ans", "wide.ans"}));
}

TEST(ImportCommand, EighteenPicturesAndNoMore) {
    std::string dir = make_temp_dir("eighteen");
    std::vector<std::string> args = {"--pics", "PICS.DAT"};
    for (int i = 1; i <= 18; i++) {
        std::string name = "art" + std::to_string(i) + ".ans";
        write_file(dir + "/" + name, "picture " + std::to_string(i) + "\r\n");
        args.push_back(name);
    }
    CommandRun run = import(dir, args);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    std::string full = read_file(dir + "/PICS.DAT");
    write_file(dir + "/one-more.ans", "too many\r\n");
    // The 19th picture is refused, and the full file is left unchanged.
    CommandRun more = import(dir, {"--pics", "PICS.DAT", "one-more.ans"});
    EXPECT_EQ(more.exit_code, 1);
    EXPECT_EQ(more.stderr_text, "lucidawn-import: PICS.DAT: holds 18 pictures; 1 more make more "
                                "than the 18 the gallery lists\n");
    EXPECT_EQ(read_file(dir + "/PICS.DAT"), full);
    // A title already there would never be shown.
    CommandRun twice = import(dir.substr(0), {"--pics", "OTHER.DAT", "art1.ans", "--title", "x"});
    ASSERT_EQ(twice.exit_code, 0);
    // A second picture with the same title would never be shown, so it is refused.
    CommandRun again = import(dir, {"--pics", "OTHER.DAT", "art2.ans", "--title", "x"});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_NE(again.stderr_text.find("a picture titled \"x\" is there already"), std::string::npos);
}

TEST(ImportCommand, AnIssueFolderPacksIntoAnIssue) {
    std::string dir = make_temp_dir("issue");
    std::string src = dir + "/src";
    std::filesystem::create_directories(src + "/articles");
    write_file(src + "/articles/intro.txt", "hello\n");
    write_file(src + "/manifest.txt", "article articles/intro.txt | intro | me\n");
    // The title holds '|', which the manifest uses between fields, and the group is blank.
    write_file(dir + "/Blue Moon.ANS",
               "\x1b[44m  \x1b[5;41m ice \x1b[0m\r\n" + sauce("Blue | Moon", "wren", "", 80, 1));
    CommandRun run = import(dir, {"--issue", "src", "Blue Moon.ANS"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    // The iCE note is a warning on stderr, while the exit code is still 0.
    EXPECT_EQ(run.stderr_text,
              "lucidawn-import: Blue Moon.ANS: warning: iCE colours: the bright backgrounds of row "
              "1 are shown in their normal shade (the reader's text mode blinks instead)\n");
    // The manifest gains a picture line: the file becomes pictures/blue_moon.ans (lower case,
    // space as underscore), '|' in the title becomes '│', and with a blank group the byline is the
    // author alone.
    EXPECT_EQ(read_file(src + "/manifest.txt"),
              "article articles/intro.txt | intro | me\n"
              "picture  pictures/blue_moon.ans | Blue │ Moon | wren\n");
    std::string out = dir + "/out";
    std::filesystem::create_directories(out);
    // issuepack.py packs the folder and then checks the packed data files in strict mode, so the
    // imported picture must pass the issue tools as well.
    CommandRun pack = run_command(dir, "python3",
                                  {LUCIDAWN_SOURCE_DIR "/tools/issuepack.py", "pack", "--src",
                                   "src", "--out", "out", "--strict"});
    ASSERT_EQ(pack.exit_code, 0) << pack.stderr_text;
    CommandRun check = run_command(dir, "python3",
                                   {LUCIDAWN_SOURCE_DIR "/tools/issuepack.py", "check", "--strict",
                                    "out/PICS.DAT", "out/ARTICLE.DAT"});
    EXPECT_EQ(check.exit_code, 0) << check.stderr_text;
    // The same file again would overwrite its picture: refused.
    CommandRun again = import(dir, {"--issue", "src", "--title", "other", "Blue Moon.ANS"});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_NE(again.stderr_text.find("blue_moon.ans: is there already"), std::string::npos);
}

TEST(ImportCommand, InfoTellsTheSauceAndWhatChanges) {
    std::string dir = make_temp_dir("info");
    std::string art;
    // Each row "ESC[5;44mrow\r\n" is 12 bytes, so 420 rows give the 5040 bytes reported.
    for (int i = 0; i < 420; i++)
        art += "\x1b[5;44mrow\r\n";
    write_file(dir + "/tall.ans", art + sauce("Tall", "moth", "iMPULSE", 80, 1));
    CommandRun run = import(dir, {"--info", "tall.ans"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(run.stdout_text,
              "tall.ans\n"
              "  SAUCE      title \"Tall\", author \"moth\", group \"iMPULSE\", date 19970101\n"
              "             ANSi, 80 columns, 0 rows, flags 0x01 (iCE colours), font \"IBM VGA\"\n"
              "  art        5040 bytes, ended by Ctrl-Z; 420 rows of 80 columns, iCE colours\n"
              "  picture    \"Tall\" by \"moth/iMPULSE\": 2093 bytes, 399 rows in the reader\n"
              "  changes    the art has 420 rows; rows 400-420 are cut (the reader's canvas holds "
              "399)\n"
              "  changes    iCE colours: the bright backgrounds of rows 1-399 are shown in their "
              "normal shade (the reader's text mode blinks instead)\n");
    // --info only reports; it writes no file.
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"tall.ans"});

    std::string topaz = "amiga\r\n" + sauce("T", "a", "g", 80, 0);
    // The font field is the record's last 22 bytes; its first 12 are replaced by "Amiga Topaz ".
    topaz.replace(topaz.size() - 22, 12, "Amiga Topaz ");
    write_file(dir + "/topaz.ans", topaz);
    CommandRun font = import(dir, {"--info", "topaz.ans"});
    EXPECT_THAT(font.stdout_text, testing::HasSubstr("  changes    SAUCE asks for the font \"Amiga "
                                                     "Topaz\"; the reader shows the VGA's code "
                                                     "page 437\n"));
}

// A file's name and its SAUCE fields come from outside: no byte of them acts
// on the terminal the messages go to.
TEST(ImportCommand, GivenControlBytesNeverReachTheTerminal) {
    std::string dir = make_temp_dir("control");
    // The file name carries an OSC sequence ended by BEL, and the author carries a CSI clear plus
    // the one-byte C1 CSI 0x9B.
    std::string name = "x\x1b]0;title\x07.ans";
    std::string author = "\x1b[2J\x9b"
                         "2Jmoth";
    write_file(dir + "/" + name,
               "art\r\n" + sauce("\x1b]0;t\x07", author, "a long group name", 80, 0));
    // The cases cover --info, an import, a missing file name and an unknown option, each of which
    // echoes the given text somewhere.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--info", name},
                                                 {"--pics", "P.DAT", name},
                                                 {"--pics", "P.DAT", "missing\x1b[2J.ans"},
                                                 {"--bogus\x1b[2J"}}) {
        SCOPED_TRACE(args[0]);
        CommandRun run = import(dir, args);
        for (const std::string& text : {run.stdout_text, run.stderr_text}) {
            EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
            EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
            // 0x9B written as UTF-8 would be C2 9B, so that pair must not appear either.
            EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << text;
        }
    }
    // The escape byte is shown spelled out as \x1b instead of being sent.
    EXPECT_THAT(import(dir, {"--pics", "P.DAT", "missing\x1b[2J.ans"}).stderr_text,
                testing::HasSubstr("missing\\x1b[2J.ans"));
}

// Usage errors exit with 64, the sysexits usage code. The cases are: no --pics, --pics together
// with --info, --title with two files, a width over 80, and a title the tool refuses.
TEST(ImportCommand, UsageErrors) {
    std::string dir = make_temp_dir("usage");
    EXPECT_EQ(import(dir, {"a.ans"}).exit_code, 64);
    EXPECT_EQ(import(dir, {"--pics", "P.DAT", "--info", "a.ans"}).exit_code, 64);
    EXPECT_EQ(import(dir, {"--pics", "P.DAT", "--title", "t", "a.ans", "b.ans"}).exit_code, 64);
    EXPECT_EQ(import(dir, {"--pics", "P.DAT", "--width", "81", "a.ans"}).exit_code, 64);
    EXPECT_EQ(import(dir, {"--pics", "P.DAT", "--title", "→ι", "a.ans"}).exit_code, 64);
    EXPECT_EQ(import(dir, {"--help"}).exit_code, 0);
    // --help exits 0, and no run writes anything.
    EXPECT_TRUE(files_in(dir).empty());
}

} // namespace
