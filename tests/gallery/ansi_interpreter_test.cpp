/*
 * Drives the gallery's ANSI interpreter with byte strings and checks where its cursor, colour
 * state and canvas end up. Each table case resets the machine and canvas through reset_gallery and
 * feeds one body with draw. It then compares interpreter.column, row and bold, console.text_attr
 * and chosen cells, and checks that every parameter slot and the input pointer are cleared again.
 * Further tests cover the console's screen and cursor, the carry-over from one picture to the
 * next, init_gallery, and how number_of turns one parameter text into a 16-bit value.
 */
#include "gallery/ansi_canvas.h"
#include "screen/console.h"
#include "tests/gallery/gallery_harness.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One expected canvas cell, at a 1-based column and row as the interpreter counts them; ch and
// attr both 0 mean the cell was left blank.
struct CellCheck {
    int column, row;
    uint8_t ch, attr;
};

// One body drawn on a fresh canvas (cursor at 0, 0, text_attr 7), then the
// cursor, the current attribute, bold and some cells checked.
struct InterpreterCase {
    const char* name;
    std::string bytes;
    // The expected cursor after the body; 0, 0 means nothing in the body set a position, since a
    // fresh canvas starts there.
    int column, row;
    // The expected console.text_attr, which is where the interpreter keeps its current colour.
    uint8_t attr;
    bool bold;
    std::vector<CellCheck> cells;
};

const std::string ESC = "\x1B";
// Cases that begin with HOME start from column 1, row 1 rather than the 0, 0 of a fresh canvas.
const std::string HOME = ESC + "[H";

TEST(AnsiInterpreter, Cases) {
    // A full 80-column row, used to show that a CR LF right after the 80th character lands on the
    // next row.
    const std::string eighty(80, 'x');
    // An overlong parameter, to show it changes no attribute and still leaves every parameter slot
    // cleared.
    const std::string long_param(300, '1');
    // Attributes are PC text bytes, with the background in the high nibble and the foreground plus
    // a bright bit 8 in the low one. For example, 1;33;44 gives blue 1 on top and yellow 6 + 8
    // below, so 0x1E. In the CR LF case, the LF blanks row 4 and wipes the yyyy drawn there first,
    // while the 80th x stays in column 80.
    const InterpreterCase cases[] = {
        // Rendition.
        {"bold yellow on blue", ESC + "[1;33;44m", 0, 0, 0x1E, true, {}},
        {"0 resets colour and bold", ESC + "[1;33;44m" + ESC + "[0m", 0, 0, 0x07, false, {}},
        {"an empty parameter stops the codes", ESC + "[1;;33m", 0, 0, 0x0F, true, {}},
        {"no parameter changes nothing", ESC + "[m", 0, 0, 0x07, false, {}},
        {"empty first parameter changes nothing", ESC + "[;1m", 0, 0, 0x07, false, {}},
        {"a colour after bold stays bright", ESC + "[1m" + ESC + "[34m", 0, 0, 0x09, true, {}},
        {"bold after the colour", ESC + "[31;1m", 0, 0, 0x0C, true, {}},
        {"background keeps the brightness", ESC + "[1;41m", 0, 0, 0x4F, true, {}},
        {"unknown codes do nothing, never blink", ESC + "[5;7;38;48;99m", 0, 0, 0x07, false, {}},
        {"cells take the current attribute",
         HOME + ESC + "[1;32mX",
         2,
         1,
         0x0A,
         true,
         {{1, 1, 'X', 0x0A}}},
        // Cursor position.
        {"row then column", ESC + "[5;10H", 10, 5, 0x07, false, {}},
        {"one parameter is the column", ESC + "[10H", 10, 1, 0x07, false, {}},
        {"no parameter is the top-left", ESC + "[H", 1, 1, 0x07, false, {}},
        {"zeros are the top-left", ESC + "[0;0H", 1, 1, 0x07, false, {}},
        {"f is H", ESC + "[7;3f", 3, 7, 0x07, false, {}},
        {"a column past 80 is column 1", ESC + "[4;81H", 1, 4, 0x07, false, {}},
        {"parameters before the last two are ignored", ESC + "[9;5;10H", 10, 5, 0x07, false, {}},
        // Moves: only the last parameter counts.
        {"up by the last parameter", ESC + "[10;10H" + ESC + "[2;3A", 10, 7, 0x07, false, {}},
        {"down", ESC + "[10;10H" + ESC + "[4B", 10, 14, 0x07, false, {}},
        {"down without a number moves one", ESC + "[10;10H" + ESC + "[B", 10, 11, 0x07, false, {}},
        {"forward past 80 lands in column 1", ESC + "[3;75H" + ESC + "[10C", 1, 3, 0x07, false, {}},
        {"forward from 80 by one", ESC + "[3;80H" + ESC + "[C", 1, 3, 0x07, false, {}},
        {"back past column 1 stops there", ESC + "[3;2H" + ESC + "[3D", 1, 3, 0x07, false, {}},
        {"back by the column itself", ESC + "[3;5H" + ESC + "[5D", 1, 3, 0x07, false, {}},
        {"back without a number moves one", ESC + "[3;5H" + ESC + "[D", 4, 3, 0x07, false, {}},
        {"back by 0 moves one", ESC + "[3;5H" + ESC + "[0D", 4, 3, 0x07, false, {}},
        {"up in row 1 stays", HOME + ESC + "[A", 1, 1, 0x07, false, {}},
        {"a negative count moves the other way",
         ESC + "[5;5H" + ESC + "[-2A",
         5,
         7,
         0x07,
         false,
         {}},
        // Save and restore.
        {"restore before any save is the top-left",
         ESC + "[5;5H" + ESC + "[u",
         1,
         1,
         0x07,
         false,
         {}},
        {"save and restore",
         ESC + "[5;6H" + ESC + "[s" + ESC + "[9;9H" + ESC + "[u",
         6,
         5,
         0x07,
         false,
         {}},
        // Ordinary bytes, CR and LF.
        {"eighty characters, CR LF",
         ESC + "[4;1Hyyyy" + ESC + "[3;1H" + eighty + "\r\n",
         1,
         4,
         0x07,
         false,
         {{80, 3, 'x', 0x07}, {1, 4, 0, 0}, {4, 4, 0, 0}}},
        {"a lone CR skips a cell",
         HOME + "a\rb",
         4,
         1,
         0x07,
         false,
         {{1, 1, 'a', 7}, {2, 1, 0, 0}, {3, 1, 'b', 7}}},
        {"up then LF blanks the row below",
         HOME + "ab\r\ncd\r\n" + ESC + "[2A\n",
         1,
         2,
         0x07,
         false,
         {{1, 1, 'a', 7}, {1, 2, 0, 0}}},
        {"control characters are drawn",
         HOME + "\x07\x1A\x7F\xFF",
         5,
         1,
         0x07,
         false,
         {{1, 1, 7, 7}, {2, 1, 0x1A, 7}, {3, 1, 0x7F, 7}, {4, 1, 0xFF, 7}}},
        {"the first character after start-up is not stored",
         "ab",
         2,
         1,
         0x07,
         false,
         {{1, 1, 'b', 7}}},
        // ESC handling.
        {"ESC and another byte store nothing",
         HOME + "a" + ESC + "Xb",
         3,
         1,
         0x07,
         false,
         {{1, 1, 'a', 7}, {2, 1, 'b', 7}}},
        {"an ESC inside a sequence abandons it", ESC + "[31" + ESC + "[32m", 0, 0, 0x07, false, {}},
        {"ESC then a final letter ends the sequence",
         ESC + "[5;5H" + ESC + "[3" + ESC + "A",
         5,
         5,
         0x07,
         false,
         {}},
        {"the end mark inside a sequence is a parameter character",
         HOME + ESC + "[3;\xA1Hx",
         2,
         3,
         0x07,
         false,
         {{1, 3, 'x', 7}}},
        {"the end mark ends the body",
         HOME + "a\xA1z",
         2,
         1,
         0x07,
         false,
         {{1, 1, 'a', 7}, {2, 1, 0, 0}}},
        {"ESC then the end mark ends the body",
         HOME + "a" + ESC + "\xA1z",
         2,
         1,
         0x07,
         false,
         {{2, 1, 0, 0}}},
        {"other letters are parameter characters", ESC + "[5;5Zq;7H", 7, 1, 0x07, false, {}},
        {"a parameter of 300 characters", ESC + "[" + long_param + "m", 0, 0, 0x07, false, {}},
        // Erase commands act on the console only.
        {"J and K leave the canvas",
         HOME + "ab" + ESC + "[2J" + ESC + "[K",
         3,
         1,
         0x07,
         false,
         {{1, 1, 'a', 7}, {2, 1, 'b', 7}}},
        {"h is consumed", HOME + ESC + "[?7hz", 2, 1, 0x07, false, {{1, 1, 'z', 7}}},
        // Beyond the limits.
        {"a sixth parameter is dropped", ESC + "[1;2;3;4;5;6H", 5, 4, 0x07, false, {}},
        {"a sixth rendition code is dropped", ESC + "[0;0;0;0;1;31m", 0, 0, 0x0F, true, {}},
        {"parameters past the fifth are dropped",
         ESC + "[" + std::string(100, ';') + "7H",
         1,
         1,
         0x07,
         false,
         {}},
        {"rows past the canvas are not stored",
         ESC + "[399;1Ha\nb" + ESC + "[600;5Hc\r\n",
         1,
         601,
         0x07,
         false,
         {{1, 399, 'a', 7}}},
        {"the body ends without its mark", HOME + "abc", 4, 1, 0x07, false, {{3, 1, 'c', 7}}},
        {"the body ends inside a sequence", HOME + "ab" + ESC + "[3;", 3, 1, 0x07, false, {}},
        {"the body ends after an ESC", HOME + "ab" + ESC, 3, 1, 0x07, false, {}},
    };
    for (const InterpreterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh canvas and text_attr 7, so no cursor, colour or saved
        // position carries over from the case before.
        reset_gallery();
        draw(c.bytes);
        EXPECT_EQ(interpreter.column, c.column);
        EXPECT_EQ(interpreter.row, c.row);
        EXPECT_EQ(console.text_attr, c.attr);
        EXPECT_EQ(interpreter.bold, c.bold);
        for (const CellCheck& cell : c.cells) {
            SCOPED_TRACE("cell " + std::to_string(cell.column) + "," + std::to_string(cell.row));
            EXPECT_EQ(canvas_char(cell.column, cell.row), cell.ch);
            EXPECT_EQ(canvas_attr(cell.column, cell.row), cell.attr);
        }
        // Parameters never outlive their sequence.
        for (int k = 1; k <= PARAM_COUNT; k++) {
            // Parameter slots are indexed from 1 up to PARAM_COUNT, and both the text and the
            // value must be back to empty once draw returns.
            EXPECT_EQ(interpreter.param_text[k].length, 0);
            EXPECT_EQ(interpreter.param_value[k], 0);
        }
        // draw must leave no pointer into the body bytes, which are gone once the case ends.
        EXPECT_EQ(interpreter.input, nullptr);
    }
}

// Row 0 must stay blank even after an Up in row 1, and rows past the canvas must not be stored,
// even at positions near the 16-bit limit.
TEST(AnsiInterpreter, RowZeroAndRowsPastTheCanvasStayUntouched) {
    reset_gallery();
    std::string body = ESC + "[1;1H" + ESC + "[A" + ESC + "[44mtop";
    for (int i = 0; i < 600; i++)
        body += "line " + std::to_string(i) + "\r\n";
    body += ESC + "[32000;1Hx" + ESC + "[32767;80Hy\n";
    draw(body);
    for (int column = 1; column <= 80; column++)
        EXPECT_EQ(canvas_char(column, 0), 0) << column;
    EXPECT_EQ(canvas_text(399, 8), "line 398");
    // 32767 + 1 wraps as 16-bit arithmetic does, and the cursor comes back to row 1.
    EXPECT_EQ(interpreter.row, 1);
    // The LF that brought the row back to 1 blanked that row, so "topline 0" is gone.
    EXPECT_EQ(canvas_char(1, 1), 0);
}

TEST(AnsiInterpreter, EraseCommandsActOnTheConsole) {
    reset_gallery();
    // 44 sets the blue background, so 2J fills the whole console with 0x17 (blue behind grey 7)
    // and homes its cursor.
    draw(ESC + "[44m" + ESC + "[2J");
    EXPECT_EQ(screen_attr(1, 1), 0x17);
    EXPECT_EQ(screen_attr(80, 25), 0x17);
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 1);

    reset_gallery();
    // K clears from the cursor to the end of row 3 in red 0x47, leaving column 69 and row 4 at the
    // old attribute 7.
    draw(ESC + "[3;70H" + ESC + "[41m" + ESC + "[K");
    EXPECT_EQ(screen_attr(69, 3), 0x07);
    EXPECT_EQ(screen_attr(70, 3), 0x47);
    EXPECT_EQ(screen_attr(80, 3), 0x47);
    EXPECT_EQ(screen_attr(1, 4), 0x07);
}

TEST(AnsiInterpreter, TheConsoleCursorFollowsTheCanvasCursor) {
    reset_gallery();
    draw(ESC + "[5;10H");
    EXPECT_EQ(cursor_column(), 10);
    EXPECT_EQ(cursor_row(), 5);
    // Rows past the screen are out of the console's window: it stays.
    draw(ESC + "[40;20H");
    EXPECT_EQ(cursor_column(), 10);
    EXPECT_EQ(cursor_row(), 5);
    // Positions reach the console as bytes: row 259 is row 3 there.
    draw(ESC + "[259;20H");
    EXPECT_EQ(cursor_column(), 20);
    EXPECT_EQ(cursor_row(), 3);
    // The interpreter itself keeps the full row 259; only the copy sent to the console is cut down
    // to a byte.
    EXPECT_EQ(interpreter.row, 259);
}

TEST(AnsiInterpreter, APictureStartsWhereThePreviousOneEnded) {
    reset_gallery();
    // The second draw carries on from the first without a reset, so it starts on row 2 in the
    // bright red 0x0C set just before the end mark.
    draw(ESC + "[1;1Hfirst\r\n" + ESC + "[1;31m\xA1");
    draw("second\xA1");
    // Column 6 of row 1 was never written, so canvas_text shows it as '.'.
    EXPECT_EQ(canvas_text(1, 6), "first.");
    EXPECT_EQ(canvas_text(2, 6), "second");
    EXPECT_EQ(canvas_attr(1, 2), 0x0C);
}

TEST(AnsiInterpreter, InitGalleryBlanksTheCanvasAndTheCursor) {
    reset_gallery();
    draw(HOME + "abc" + ESC + "[s" + ESC + "[1m");
    // init_gallery must clear the cursor, the saved position, bold and every canvas byte that the
    // draw above set.
    init_gallery();
    EXPECT_EQ(interpreter.column, 0);
    EXPECT_EQ(interpreter.row, 0);
    EXPECT_EQ(interpreter.saved_column, 0);
    EXPECT_FALSE(interpreter.bold);
    for (int i = 0; i < CANVAS_BYTES; i++)
        ASSERT_EQ(canvas.cells[i], 0) << i;
}

struct NumberCase {
    std::string text;
    int16_t value;
};

// Leading spaces are skipped but trailing ones give 0, and $ reads hex after an optional sign.
// Text outside the 32-bit signed range gives 0. Any other text keeps only its low 16 bits: 70000 -
// 65536 = 4464, and 65535 and 2147483647 both end in 0xFFFF, so -1.
TEST(NumberOf, Conversions) {
    const NumberCase cases[] = {
        {"", 0},
        {"0", 0},
        {"12", 12},
        {"  12", 12},
        {"+5", 5},
        {"-3", -3},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"12 ", 0},
        {"?7", 0},
        {"1a", 0},
        {"+", 0},
        {"$", 0},
        {" ", 0},
        {"65535", -1},
        {"70000", 4464},
        {"2147483647", -1},
        {"2147483648", 0},
        {"-2147483648", 0},
        {"-2147483649", 0},
        {std::string(255, '9'), 0},
        {"$7FFFFFFF", -1},
        {"$80000000", 0},
        {"[32", 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        ParamText text;
        // Only the first length bytes carry the text, as they would when the interpreter collects
        // a parameter.
        text.length = static_cast<uint8_t>(c.text.size());
        std::memcpy(text.bytes, c.text.data(), c.text.size());
        EXPECT_EQ(number_of(text), c.value);
    }
}

} // namespace
