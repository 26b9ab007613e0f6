#include "platform/pc.h"
#include "platform/screen_text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Line {
    int row;
    int column;
    std::string_view bytes;
};

struct ScreenCase {
    const char* name;
    std::vector<Line> lines; // written into a blank screen
    std::string text;
};

const ScreenCase CASES[] = {
    {"Blank", {}, ""},
    {"OneMessage",
     {{1, 1, "MIDAS Error: Illegal Sound Device"}},
     "MIDAS Error: Illegal Sound Device\n"},
    // Blank rows above and between stay, as the screen laid them out; the
    // blanks that end a row and the rows after the last text do not.
    {"Layout", {{2, 3, "one  "}, {4, 1, "two"}}, "\n  one\n\ntwo\n"},
    {"LastCell", {{25, 80, "x"}}, std::string(24, '\n').append(79, ' ').append("x\n")},
    // Control bytes and the high half are glyphs; 0 is a blank.
    {"Glyphs",
     {{1, 1, std::string_view("\x1b[2J\x07\x00\xb0\xff", 8)}},
     "\u2190[2J\u2022 \u2591\u00a0\n"},
};

// A blank screen with lines written into it.
void show_lines(const std::vector<Line>& lines) {
    reset_machine();
    for (int row = 1; row <= SCREEN_ROWS; row++)
        for (int column = 1; column <= SCREEN_COLUMNS; column++)
            *pc_cell(column, row) = ' ';
    for (const Line& line : lines)
        for (size_t i = 0; i < line.bytes.size(); i++)
            *pc_cell(line.column + static_cast<int>(i), line.row) =
                static_cast<uint8_t>(line.bytes[i]);
}

TEST(ScreenPlainText, RowsAsUtf8Lines) {
    for (const ScreenCase& c : CASES) {
        SCOPED_TRACE(c.name);
        show_lines(c.lines);
        EXPECT_EQ(screen_plain_text(), c.text);
    }
}

// Every row whole, 80 cells a line, as the headless dump shows the screen.
std::string whole_rows_text() {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        if (row == 2)
            text += "  \u2554\u2550 one \u2592" + std::string(70, ' ');
        else if (row == 4)
            text += "two\u00a0" + std::string(76, ' ');
        else
            text += std::string(SCREEN_COLUMNS, ' ');
        text += '\n';
    }
    return text;
}

struct FormCase {
    const char* name;
    ScreenTextForm form;
    std::string text;
};

TEST(ScreenText, EachEditionsForm) {
    // A frame corner, a double line and a shade, then a no-break space.
    show_lines({{2, 3, "\xc9\xcd one \xb1"}, {4, 1, "two\xff"}});
    const FormCase forms[] = {
        {"Plain", {}, "\n  \u2554\u2550 one \u2592\n\ntwo\u00a0\n"},
        {"TerminalsLastWords",
         {false, false, "\r\n", false},
         "\r\n  \u2554\u2550 one \u2592\r\n\r\ntwo\u00a0"},
        // Pictures are blanks, and so are dropped at a row's end.
        {"ForScreenReaders", {true, false, "\n", false}, "\n     one\n\ntwo"},
        {"WholeRows", {false, true, "\n", true}, whole_rows_text()},
    };
    for (const FormCase& c : forms) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screen_text(pc.screen, c.form), c.text);
    }
}

} // namespace
