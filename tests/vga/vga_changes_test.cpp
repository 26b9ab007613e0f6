/*
 * Checks when a text screen's blinking shows and when it next changes, and whether a remembered
 * drawing still matches a screen. Each test builds a BlankScreen, edits its cells, DAC bytes or
 * cursor fields through its VgaText, and then asks vga_visible_blink, vga_next_visible_change_ms
 * or the vga_drawn pair about it.
 */
#include "platform/vga/vga_changes.h"
#include "tests/vga/blank_screen.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using Screen = BlankScreen;

// One screen state at time ms, with the blink flags and next-change time expected of it; -1 means
// no change is expected.
struct VisibleCase {
    const char* name;
    uint8_t attr;         // of the cell at 5,5
    uint8_t cursor_start; // the cursor stands at 1,1 unless row 26
    int cursor_row;
    uint64_t ms;
    bool characters_lit, cursor_lit;
    int64_t next_change_ms;
};

// clang-format off
const VisibleCase VISIBLE_CASES[] = {
    {"nothing blinks",               0x07, 0x2D, 1, 229, true, true, -1},
    {"a blinking cell, dark phase",  0x87, 0x2D, 1, 229, false, true, 343},
    {"a blinking cell, lit phase",   0x87, 0x2D, 1, 10, true, true, 115},
    {"the cursor, dark phase",       0x07, 0x0D, 1, 115, true, false, 229},
    {"the cursor off the screen",    0x07, 0x0D, 26, 115, true, true, -1},
    {"both, both dark",              0x87, 0x0D, 1, 344, false, false, 458},
};
// clang-format on

TEST(VgaChanges, VisibleBlinkAndNextChange) {
    // Wherever something visibly blinks, the expected time is the next change of either blink
    // phase, not only its own. At 10 ms the cell's own phase changes at 229, yet 115 is expected.
    for (const VisibleCase& c : VISIBLE_CASES) {
        SCOPED_TRACE(c.name);
        Screen s;
        // Byte (4 * 80 + 4) * 2 + 1 is the attribute of the cell at column 5, row 5. Every other
        // cell keeps attribute 0x07, so this is the only cell that can blink.
        s.cells[(4 * SCREEN_COLUMNS + 4) * 2 + 1] = c.attr;
        s.text.cursor_start = c.cursor_start;
        s.text.cursor_row = c.cursor_row;
        VgaBlink blink = vga_visible_blink(s.text, c.ms);
        EXPECT_EQ(blink.characters_lit, c.characters_lit);
        EXPECT_EQ(blink.cursor_lit, c.cursor_lit);
        EXPECT_EQ(vga_next_visible_change_ms(s.text, c.ms), c.next_change_ms);
    }
}

// The remembered drawing must stop matching when any input changes: cell bytes, DAC bytes, cursor
// column, cursor start or either blink flag. A default VgaDrawn never matches.
TEST(VgaChanges, DrawnPictureChangesWithEveryInput) {
    Screen s;
    s.text.cursor_start = 0x0D;
    VgaDrawn drawn;
    EXPECT_FALSE(vga_drawn_same(drawn, s.text, {}));
    vga_drawn_remember(&drawn, s.text, {});
    EXPECT_TRUE(vga_drawn_same(drawn, s.text, {}));
    EXPECT_FALSE(vga_drawn_same(drawn, s.text, {true, false}));
    EXPECT_FALSE(vga_drawn_same(drawn, s.text, {false, true}));
    // This is the attribute of the last cell, column 80 of row 25, so the comparison reaches the
    // array's end.
    s.cells[SCREEN_BYTES - 1] = 0x70;
    EXPECT_FALSE(vga_drawn_same(drawn, s.text, {}));
    vga_drawn_remember(&drawn, s.text, {});
    // This is the green byte of DAC entry 63, the table's last entry.
    s.dac[3 * 63 + 1] = 1;
    EXPECT_FALSE(vga_drawn_same(drawn, s.text, {}));
    vga_drawn_remember(&drawn, s.text, {});
    s.text.cursor_column = 2;
    EXPECT_FALSE(vga_drawn_same(drawn, s.text, {}));
    vga_drawn_remember(&drawn, s.text, {});
    s.text.cursor_start = 0x2D;
    EXPECT_FALSE(vga_drawn_same(drawn, s.text, {}));
    vga_drawn_remember(&drawn, s.text, {});
    EXPECT_TRUE(vga_drawn_same(drawn, s.text, {}));
}

} // namespace
