/*
 * Tests the console layer over the emulated text screen: window setting, cursor moves, character
 * writing and wrapping, clears, attribute setters, number output, key reads, raw screen copies and
 * the text-mode reset. cursor_column and cursor_row are relative to the window, while
 * pc.cursor_column and pc.cursor_row are the hardware position on the whole screen. Every test
 * starts from reset_machine, whose full-screen window and attribute 0x07 are the baseline for what
 * a call must leave unchanged.
 */
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

class ConsoleTest : public testing::Test {
  protected:
    void SetUp() override { reset_machine(); }
};

TEST_F(ConsoleTest, StartsOnTheScreenAsFoundWithTheCursorsAttribute) {
    lucidawn_reset();
    // console_init takes text_attr from the cell under the cursor, with the top bit cleared: 0x9E
    // gives 0x1E.
    pc_cell(3, 2)[1] = 0x9E; // blink bit is dropped
    pc_set_cursor_position(3, 2);
    console_init();
    EXPECT_EQ(console.text_attr, 0x1E);
    EXPECT_EQ(cursor_column(), 3);
    EXPECT_EQ(cursor_row(), 2);
}

TEST_F(ConsoleTest, WritingTheBottomRightCellScrollsAtOnce) {
    // The window is 11 columns (10 to 20) by 4 rows (5 to 8). Each 11-byte write fills its row,
    // and the last one scrolls the window at once, losing row 'a'.
    set_window(10, 5, 20, 8);
    for (int row = 1; row <= 4; row++) {
        move_cursor(1, row);
        console.text_attr = static_cast<uint8_t>(row);
        write_text(std::string(11, static_cast<char>('a' + row - 1)));
    }
    EXPECT_EQ(screen_text(5, 10, 20), std::string(11, 'b'));
    EXPECT_EQ(screen_text(7, 10, 20), std::string(11, 'd'));
    EXPECT_EQ(screen_text(8, 10, 20), std::string(11, ' '));
    // Row 8 is filled with the attribute in force for the fourth write, which is 4.
    EXPECT_EQ(screen_attr(15, 8), 4);     // the incoming line takes text_attr
    EXPECT_EQ(screen_text(5, 9, 9), " "); // outside the window untouched
    EXPECT_EQ(screen_text(5, 21, 21), " ");
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 4);
    EXPECT_EQ(pc.cursor_column, 10);
    EXPECT_EQ(pc.cursor_row, 8);
}

TEST_F(ConsoleTest, ControlBytesFollowTheWriteRules) {
    struct Case {
        const char* name;
        std::string bytes;
        int column, row; // cursor afterwards, window-relative
    };
    // Every case writes into the 11-wide window, so 11 bytes wrap to the start of row 2.
    const Case cases[] = {
        {"backspace moves left without erasing", "ab\b", 2, 1},
        {"backspace stops at the left edge", "\b\b", 1, 1},
        {"carriage return to the left edge", "abc\r", 1, 1},
        {"line feed keeps the column", "abc\n", 4, 2},
        {"bell changes nothing", "a\a", 2, 1},
        {"other control bytes are stored", std::string("\x1b\x01\0", 3), 4, 1},
        {"wrap at the right edge", std::string(11, 'x'), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        set_window(10, 5, 20, 8);
        write_text(c.bytes);
        EXPECT_EQ(cursor_column(), c.column);
        EXPECT_EQ(cursor_row(), c.row);
    }
    // After "ab\b" the cursor is back on the 'b' at column 5. The bell then beeps without storing
    // anything, so column 5 keeps 'b' and column 6 stays blank.
    reset_machine();
    write_text(std::string("\x1b\x01\0", 3));
    EXPECT_EQ(screen_text(1, 1, 3), std::string("\x1b\x01\0", 3));
    write_text("ab\b");
    EXPECT_EQ(screen_text(1, 4, 5), "ab");
    uint64_t beeps = pc.beeps;
    write_char(7);
    EXPECT_EQ(pc.beeps, beeps + 1);
    EXPECT_EQ(screen_text(1, 5, 6), "b ");
}

TEST_F(ConsoleTest, GlyphsStoreControlBytesAndFollowTheWrapRule) {
    set_window(10, 5, 20, 8);
    console.text_attr = 0x1E;
    uint64_t beeps = pc.beeps;
    // Four glyphs advance the cursor to window column 5, which is screen column 10 + 4 = 14.
    write_glyphs("\a\b\n\r");
    EXPECT_EQ(screen_text(5, 10, 13), "\a\b\n\r");
    EXPECT_EQ(screen_attr(13, 5), 0x1E);
    EXPECT_EQ(pc.beeps, beeps);
    EXPECT_EQ(cursor_column(), 5);
    EXPECT_EQ(pc.cursor_column, 14);
    // In the bottom-right cell the glyph is stored, then the window scrolls it
    // up with its row, as any character.
    move_cursor(11, 4);
    write_glyph('\n');
    EXPECT_EQ(screen_text(7, 20, 20), "\n");
    EXPECT_EQ(screen_text(8, 10, 20), std::string(11, ' '));
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 4);
}

TEST_F(ConsoleTest, InvalidWindowsAndMovesAreIgnored) {
    set_window(3, 3, 40, 20);
    move_cursor(5, 6);
    // The rejected windows cover right below left, right past 80, left of 0, bottom past 25 and
    // bottom above top. Each leaves both the window and the cursor as they were.
    const int bad_windows[][4] = {
        {5, 5, 4, 17}, {1, 1, 81, 25}, {0, 1, 80, 25}, {1, 3, 80, 26}, {1, 9, 80, 8}};
    for (const auto& w : bad_windows) {
        set_window(w[0], w[1], w[2], w[3]);
        EXPECT_EQ(console.window.left, 3);
        EXPECT_EQ(console.window.bottom, 20);
        EXPECT_EQ(cursor_column(), 5);
        EXPECT_EQ(cursor_row(), 6);
    }
    // The window is 38 columns (3 to 40) by 18 rows (3 to 20), so column 39 and row 19 lie outside
    // it.
    const int bad_moves[][2] = {{0, 1}, {1, 0}, {39, 1}, {1, 19}};
    for (const auto& m : bad_moves) {
        move_cursor(m[0], m[1]);
        EXPECT_EQ(cursor_column(), 5);
        EXPECT_EQ(cursor_row(), 6);
    }
    // Window cell (38, 18) is screen cell 3 + 38 - 1 = 40, 3 + 18 - 1 = 20.
    move_cursor(38, 18);
    EXPECT_EQ(pc.cursor_column, 40);
    EXPECT_EQ(pc.cursor_row, 20);
}

TEST_F(ConsoleTest, ClearsFillWithTextAttr) {
    // Column 6 lies outside the window, so it keeps the reset attribute 0x07.
    set_window(2, 2, 5, 3);
    console.text_attr = 0x1F;
    clear_window();
    EXPECT_EQ(screen_attr(2, 2), 0x1F);
    EXPECT_EQ(screen_attr(5, 3), 0x1F);
    EXPECT_EQ(screen_attr(6, 3), 0x07);
    move_cursor(3, 2);
    console.text_attr = 0x4E;
    // Clears from the cursor, at screen (4, 3), to the window's right edge at column 5, and leaves
    // the cursor where it was.
    clear_to_line_end();
    EXPECT_EQ(screen_attr(3, 3), 0x1F);
    EXPECT_EQ(screen_attr(4, 3), 0x4E);
    EXPECT_EQ(screen_attr(5, 3), 0x4E);
    EXPECT_EQ(screen_attr(6, 3), 0x07);
    EXPECT_EQ(cursor_column(), 3);
}

TEST_F(ConsoleTest, AttributeOperations) {
    console.text_attr = 0x1E;
    // 31 is 16 + 15: it gives foreground 15 plus the blink bit, and background 1 is kept, so 0x1E
    // becomes 0x9F. Colour 8 then clears blink: 0x18.
    set_text_color(31);
    EXPECT_EQ(console.text_attr, 0x9F);
    set_text_color(8);
    EXPECT_EQ(console.text_attr, 0x18);
    // Only the low three bits of 13 count, so background 5 gives 0x58. Blink, once set, survives a
    // background change: 0x81 becomes 0xA1.
    set_text_background(13);
    EXPECT_EQ(console.text_attr, 0x58);
    console.text_attr = 0x81;
    set_text_background(2);
    EXPECT_EQ(console.text_attr, 0xA1);
    // Sets bit 3 only: 0xA1 becomes 0xA9.
    set_high_intensity();
    EXPECT_EQ(console.text_attr, 0xA9);
}

TEST_F(ConsoleTest, NumbersAreWrittenAsDigits) {
    // Numbers are written with no separator, so -407 followed by 0 reads "-4070".
    write_number(-407);
    write_number(0);
    EXPECT_EQ(screen_text(1, 1, 6), "-4070 ");
}

TEST_F(ConsoleTest, ExtendedKeysArriveAsTwoReads) {
    // An extended key comes as a 0 read followed by its key code.
    reset_machine("down a");
    EXPECT_EQ(read_key(), 0);
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(read_key(), KEY_DOWN);
    EXPECT_FALSE(key_waiting()); // the next token is typed only when awaited
    EXPECT_EQ(read_key(), 'a');
}

TEST_F(ConsoleTest, CopyToScreenIgnoresTheWindow) {
    set_window(5, 5, 10, 10);
    move_cursor(2, 2);
    console.text_attr = 0x33;
    uint8_t cells[4000];
    for (int i = 0; i < 4000; i += 2) {
        cells[i] = 'z';
        cells[i + 1] = 0x4F;
    }
    // 2080 bytes is 1040 cells, which is 13 full rows, so row 14 keeps its blank. The window,
    // cursor and text_attr play no part.
    copy_to_screen(cells, 2080);
    EXPECT_EQ(screen_text(13), std::string(80, 'z'));
    EXPECT_EQ(screen_text(14, 1, 1), " ");
    EXPECT_EQ(cursor_column(), 2);
    EXPECT_EQ(console.text_attr, 0x33);
}

TEST_F(ConsoleTest, TextModeStartsAfresh) {
    lucidawn_reset();
    pc_cell(1, 1)[1] = 0x1E;
    console_init();
    set_window(5, 5, 10, 10);
    console.text_attr = 0x44;
    pc_cursor_start_write(pc_cursor_start_read() | CURSOR_OFF_BIT);
    pc.dac[3] = 0;
    write_text("hello");
    // Clears the screen to attribute 7, returns text_attr to what console_init read (0x1E here),
    // widens the window to the full screen, turns the cursor back on and restores the default
    // palette.
    set_text_mode();
    EXPECT_EQ(screen_text(5, 5, 9), "     ");
    EXPECT_EQ(screen_attr(5, 5), 7);
    EXPECT_EQ(console.text_attr, 0x1E);
    EXPECT_EQ(console.window.right, 80);
    EXPECT_EQ(pc.cursor_start & CURSOR_OFF_BIT, 0);
    EXPECT_EQ(pc.cursor_column, 1);
    EXPECT_EQ(pc.dac[5], DEFAULT_DAC[5]);
}

} // namespace
