// The DOS console's drawing rules, one case each, and the SAUCE record.
#include "tools/import/dos_console.h"
#include "tools/import/sauce.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Width defaults to 80 and iCE to off, the console's own start.
ArtGrid draw(const std::string& bytes, int width = 80, bool ice = false) {
    return draw_dos_art(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                        {.width = width, .ice = ice});
}

// The characters of a row, trailing blanks dropped.
std::string row_text(const ArtGrid& g, int row) {
    std::string text;
    // Rows counted but not stored read as blank.
    if (row >= g.stored_rows()) return text;
    for (int column = 0; column < ART_COLUMNS; column++)
        text += static_cast<char>(g.at(column, row).character);
    // On an all-blank row, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // "".
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string esc(const std::string& s) {
    return "\x1b[" + s;
}

struct TextCase {
    const char* rule;
    std::string bytes;
    int width;
    // The expected text of each row; its size is also the expected row count.
    std::vector<std::string> rows;
};

TEST(DosConsole, TextLandsWhereTheConsolePutsIt) {
    // Worked traces. For the tab at the edge, the 77 dots end at column 77, and the next multiple
    // of 8 is past column 80, so 'z' wraps to row 2. For save and restore, the cursor is saved at
    // home, "one" is written, "two" is written at row 3 column 4, then the restore returns home
    // and 'X' overwrites the 'o', giving "Xne".
    const TextCase cases[] = {
        {"wrap at 80", std::string(80, 'a') + "b", 80, {std::string(80, 'a'), "b"}},
        {"a full row and CR LF leave a blank row",
         std::string(80, 'a') + "\r\nb",
         80,
         {std::string(80, 'a'), "", "b"}},
        {"the SAUCE width wraps", std::string(41, 'c'), 40, {std::string(40, 'c'), "c"}},
        {"CR returns to the first column", "abc\rX", 80, {"Xbc"}},
        {"LF alone starts the next row at its first column", "ab\ncd", 80, {"ab", "cd"}},
        {"tab to the next multiple of 8", "ab\tc\td", 80, {"ab      c       d"}},
        {"tab at the edge wraps the next character",
         std::string(77, '.') + "\tz",
         80,
         {std::string(77, '.'), "z"}},
        {"save and restore",
         esc("s") + "one" + esc("3;4H") + "two" + esc("u") + "X",
         80,
         {"Xne", "", "   two"}},
        {"up stops at the top row", esc("9A") + "top", 80, {"top"}},
        {"back stops at the first column", "abc" + esc("99D") + "X", 80, {"Xbc"}},
        {"forward stops past the edge: the next character wraps",
         "a" + esc("200C") + "b",
         80,
         {"a", "b"}},
        {"H with nothing or zeros is home",
         "abc" + esc("H") + "X" + esc("0;0H") + "Y",
         80,
         {"Ybc"}},
        {"H past the right edge stops at the last column",
         esc("2;200H") + "Z",
         80,
         {"", std::string(79, ' ') + "Z"}},
        {"2J clears the art and goes home", "gone\r\ngone" + esc("2J") + "new", 80, {"new"}},
        {"J clears from the cursor on", "abcd\r\nefgh" + esc("1;3H") + esc("J"), 80, {"ab", ""}},
        {"K clears to the row's end", "abcdef" + esc("1;3H") + esc("K"), 80, {"ab"}},
        {"modes are ignored", esc("?7h") + "a" + esc("?25l") + "b" + esc("=7h") + "c", 80, {"abc"}},
        {"an unknown sequence is read whole", "a" + esc("6n") + "bcdAe", 80, {"abcdAe"}},
        {"ESC before anything but [ is dropped",
         "a\x1b"
         "Zb",
         80,
         {"aZb"}},
        {"control bytes are glyphs", "\x01\x07\x08\x0c\x7f", 80, {"\x01\x07\x08\x0c\x7f"}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.rule);
        ArtGrid g = draw(c.bytes, c.width);
        // The row count is checked first; the text loop follows the expected rows, and row_text
        // copes with any row that is not stored.
        ASSERT_EQ(g.rows, static_cast<int>(c.rows.size()));
        for (size_t row = 0; row < c.rows.size(); row++)
            EXPECT_EQ(row_text(g, static_cast<int>(row)), c.rows[row]) << "row " << row + 1;
    }
}

struct ColourCase {
    const char* rule;
    std::string sequence;
    bool ice;
    ArtCell cell; // of the character drawn after the sequence
};

TEST(DosConsole, RenditionsGiveTheCellsColours) {
    // For inverse, bright yellow (14) on blue (1) becomes light blue (9) on brown (6): the
    // brightness stays with the foreground. In the 't' cases, a first parameter of 1 sets the
    // foreground and 0 the background; 250,80,80 comes out as 12 and 0,0,170 as 1.
    const ColourCase cases[] = {
        {"start: light grey on black", "", false, {'x', 7, 0, false}},
        {"bold is a bright foreground", esc("1;31m"), false, {'x', 12, 0, false}},
        {"bold after the colour", esc("31;1m"), false, {'x', 12, 0, false}},
        {"background", esc("44m"), false, {'x', 7, 1, false}},
        {"blink blinks without iCE", esc("5;41m"), false, {'x', 7, 4, true}},
        {"blink is a bright background with iCE", esc("5;41m"), true, {'x', 7, 12, false}},
        {"background after blink, with iCE", esc("5m") + esc("42m"), true, {'x', 7, 10, false}},
        {"inverse keeps the brightness in front", esc("1;33;44;7m"), false, {'x', 9, 6, false}},
        {"inverse off", esc("7m") + esc("27m"), false, {'x', 7, 0, false}},
        {"reset", esc("1;5;32;45m") + esc("0m"), false, {'x', 7, 0, false}},
        {"an empty rendition resets", esc("1;32m") + esc("m"), false, {'x', 7, 0, false}},
        {"24-bit colours become the nearest",
         esc("1;250;80;80t") + esc("0;0;0;170t"),
         false,
         {'x', 12, 1, false}},
        {"24-bit black leaves the palette colour",
         esc("33m") + esc("1;0;0;0t"),
         false,
         {'x', 6, 0, false}},
        {"codes the console does not know", esc("4;8;22;39;49m"), false, {'x', 7, 0, false}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.rule);
        ArtGrid g = draw(c.sequence + "x", 80, c.ice);
        ASSERT_EQ(g.rows, 1);
        EXPECT_EQ(g.at(0, 0), c.cell);
    }
}

TEST(DosConsole, ColouredErasesPaintTheRestOfTheRow) {
    // The erase after 44m paints columns 3-80 as grey-on-blue spaces, while the 'b' already drawn
    // keeps its black background.
    ArtGrid g = draw("ab" + esc("44m") + esc("K"));
    EXPECT_EQ(g.at(1, 0), (ArtCell{'b', 7, 0, false}));
    EXPECT_EQ(g.at(2, 0), (ArtCell{' ', 7, 1, false}));
    EXPECT_EQ(g.at(79, 0), (ArtCell{' ', 7, 1, false}));
    // A coloured erase on a row of its own makes the row part of the art.
    EXPECT_EQ(draw("a\r\n" + esc("41m") + esc("2K")).rows, 2);
    // A plain erase on a row of its own does not count the row as art.
    EXPECT_EQ(draw("a\r\n" + esc("2K")).rows, 1);
}

TEST(DosConsole, TallArtIsCountedButKeptOnlyToTheCanvasDepth) {
    std::string art;
    for (int row = 0; row < 500; row++)
        art += "r\r\n";
    ArtGrid g = draw(art);
    // All 500 rows are counted, but only ART_ROW_LIMIT of them are kept.
    EXPECT_EQ(g.rows, 500);
    EXPECT_EQ(g.stored_rows(), ART_ROW_LIMIT);
    // Absurd moves neither overflow nor store anything.
    ArtGrid far = draw(esc("9999B") + esc("9999B") + "x");
    // From row 1, two moves of 9999 rows land on row 1 + 19998 = 19999.
    EXPECT_EQ(far.rows, 19999);
    EXPECT_EQ(far.stored_rows(), 0);
}

TEST(DosConsole, NotesSayWhatWasIgnored) {
    // Offsets: 'a' is byte 0, "ESC[6n" bytes 1-4, "ESC[2q" bytes 5-8 and 'b' byte 9, so the
    // unfinished "ESC[1;3" starts at byte 10. The two unknown sequences are reported together at
    // the first one's offset, byte 1.
    ArtGrid g = draw("a" + esc("6n") + esc("2q") + "b" + esc("1;3"));
    ASSERT_EQ(g.notes.size(), 2u);
    EXPECT_EQ(g.notes[0].text, "byte 10: a control sequence cut short by the end of the art");
    EXPECT_EQ(g.notes[1].text, "byte 1: 2 control sequence(s) the console does not know, ignored");
}

// Builds a 128-byte SAUCE record without the leading Ctrl-Z: id 7, title 35, author 20, group 20,
// date 8, file size 4, data type, file type, width as two bytes with the high byte 0, 6 more
// bytes, comment count, flags, and a 22-byte font name. Because the width is written as one byte,
// it must stay below 256.
std::string sauce_record(const std::string& title, int width, int flags, int comments = 0,
                         int data_type = 1) {
    std::string r = "SAUCE00" + title + std::string(35 - title.size(), ' ');
    r += "artist" + std::string(14, ' ') + "group" + std::string(15, '\0');
    r += "19961231" + std::string(4, '\0');
    r += static_cast<char>(data_type);
    r += '\x01';
    r += static_cast<char>(width);
    r += '\0';
    r += std::string(6, '\0');
    r += static_cast<char>(comments);
    r += static_cast<char>(flags);
    r += "IBM VGA" + std::string(15, '\0');
    return r;
}

ArtFile split(const std::string& bytes) {
    return split_art_file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(Sauce, TheRecordAndTheArtBeforeIt) {
    // "art\r\n" is 5 bytes before the Ctrl-Z, and the padded title is read back without its
    // trailing spaces.
    ArtFile f = split("art\r\n\x1a" + sauce_record("a title  ", 40, 1));
    ASSERT_TRUE(f.sauce.present);
    EXPECT_EQ(f.sauce.title, "a title");
    EXPECT_EQ(f.sauce.author, "artist");
    EXPECT_EQ(f.sauce.group, "group");
    EXPECT_EQ(f.sauce.date, "19961231");
    EXPECT_EQ(f.sauce.width, 40);
    EXPECT_EQ(f.sauce.flags & SAUCE_FLAG_ICE, 1);
    EXPECT_EQ(f.sauce.font, "IBM VGA");
    EXPECT_EQ(f.art_length, 5u);
    EXPECT_TRUE(f.ctrl_z);
}

TEST(Sauce, WithoutCtrlZTheArtEndsAtTheRecord) {
    ArtFile f = split("art" + sauce_record("t", 80, 0));
    EXPECT_TRUE(f.sauce.present);
    EXPECT_EQ(f.art_length, 3u);
    EXPECT_FALSE(f.ctrl_z);
}

TEST(Sauce, CommentLinesAreTakenOutOfTheArt) {
    // A comment block is "COMNT" followed by one 64-byte line ("hello" plus 59 spaces); the
    // record's comment count of 1 tells the parser to take it out of the art.
    std::string comment = "COMNT" + std::string("hello") + std::string(59, ' ');
    ArtFile f = split("art" + comment + sauce_record("t", 80, 0, 1));
    ASSERT_EQ(f.sauce.comments.size(), 1u);
    EXPECT_EQ(f.sauce.comments[0], "hello");
    EXPECT_EQ(f.art_length, 3u);
}

TEST(Sauce, CtrlZInsideTheArtEndsIt) {
    ArtFile f = split("shown\x1a hidden");
    EXPECT_FALSE(f.sauce.present);
    EXPECT_EQ(f.art_length, 5u);
    ArtFile none = split("no end");
    // With neither a SAUCE record nor a Ctrl-Z, all 6 bytes are art.
    EXPECT_EQ(none.art_length, 6u);
    EXPECT_FALSE(none.ctrl_z);
}

TEST(Sauce, OnlyTextIsDrawn) {
    // Data type 1 is drawn and gives no refusal; types 5 and 6 are refused by name.
    EXPECT_EQ(sauce_refusal(split(sauce_record("t", 80, 0)).sauce), "");
    EXPECT_EQ(sauce_refusal(split(sauce_record("t", 80, 0, 0, 6)).sauce),
              "SAUCE says XBin, not ANSI or plain text");
    EXPECT_EQ(sauce_refusal(split(sauce_record("t", 80, 0, 0, 5)).sauce),
              "SAUCE says BinaryText, not ANSI or plain text");
}

} // namespace
