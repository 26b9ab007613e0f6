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

TEST(ScreenPlainText, RowsAsUtf8Lines) {
    for (const ScreenCase& c : CASES) {
        SCOPED_TRACE(c.name);
        reset_machine();
        for (int row = 1; row <= SCREEN_ROWS; row++)
            for (int column = 1; column <= SCREEN_COLUMNS; column++)
                *pc_cell(column, row) = ' ';
        for (const Line& line : c.lines)
            for (size_t i = 0; i < line.bytes.size(); i++)
                *pc_cell(line.column + static_cast<int>(i), line.row) =
                    static_cast<uint8_t>(line.bytes[i]);
        EXPECT_EQ(screen_plain_text(), c.text);
    }
}

} // namespace
