/*
 * Checks the emulated PC as reset_machine leaves it, and how it keeps track of scrolls. It covers
 * the text-mode DAC palette and the colour-to-entry map, the cursor start register and its
 * restoration by a text mode set, and how pc_scroll_up counts pending full-width scrolls for one
 * region. The scroll table calls reset_machine for each case, so counts do not carry over from one
 * case to the next.
 */
#include "platform/pc.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One DAC entry's red, green and blue levels, each 0 to 63 in this table.
struct DacEntry {
    int entry;
    uint8_t red, green, blue;
};

TEST(EmulatedPc, PowersOnWithTheTextModePalette) {
    reset_machine();
    // The EGA-compatible set in entries 0-63: the 16 attribute colours where
    // the attribute controller points, and a few of the others.
    const DacEntry entries[] = {
        {0, 0, 0, 0},     {1, 0, 0, 42},    {2, 0, 42, 0},    {3, 0, 42, 42},   {4, 42, 0, 0},
        {5, 42, 0, 42},   {20, 42, 21, 0},  {7, 42, 42, 42},  {56, 21, 21, 21}, {57, 21, 21, 63},
        {58, 21, 63, 21}, {59, 21, 63, 63}, {60, 63, 21, 21}, {61, 63, 21, 63}, {62, 63, 63, 21},
        {63, 63, 63, 63}, {6, 42, 42, 0},   {8, 0, 0, 21},    {38, 63, 42, 0},  {48, 21, 21, 0},
        {64, 0, 0, 0},    {255, 0, 0, 0},
    };
    for (const DacEntry& e : entries) {
        SCOPED_TRACE(e.entry);
        // The DAC holds three bytes per entry, so entry 20 starts at byte 60.
        EXPECT_EQ(pc.dac[e.entry * 3], e.red);
        EXPECT_EQ(pc.dac[e.entry * 3 + 1], e.green);
        EXPECT_EQ(pc.dac[e.entry * 3 + 2], e.blue);
    }
    // Attribute colour c uses DAC entry colour_entries[c]: colour 6 uses entry 20, the other
    // colours 0-7 use their own number, and colours 8-15 use entries 56-63.
    const uint8_t colour_entries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int c = 0; c < 16; c++)
        EXPECT_EQ(VGA_COLOR_DAC_ENTRY[c], colour_entries[c]) << c;
}

TEST(EmulatedPc, CursorStartsVisibleOnScanLine13) {
    reset_machine();
    EXPECT_EQ(pc_cursor_start_read(), 0x0D);
    // After 0x2D is written, the text mode set must bring the register back to 0x0D.
    pc_cursor_start_write(0x2D);
    pc_set_text_mode();
    EXPECT_EQ(pc_cursor_start_read(), 0x0D);
}

struct ScrollRegion {
    int top, bottom;
};

struct PendingScrollCase {
    const char* name;
    std::vector<ScrollRegion> scrolls; // full-width scrolls since the last present
    int lines;                         // -1: regions mixed, nothing to mirror
    int top, bottom;                   // when lines > 0
};

TEST(EmulatedPc, FullWidthScrollsAreCountedPerRegion) {
    const PendingScrollCase cases[] = {
        {"none", {}, 0, 0, 0},
        {"one", {{1, 25}}, 1, 1, 25},
        {"three of one region", {{7, 25}, {7, 25}, {7, 25}}, 3, 7, 25},
        {"two regions", {{1, 25}, {7, 25}}, -1, 0, 0},
        {"mixed stays mixed", {{1, 25}, {7, 25}, {1, 25}}, -1, 0, 0},
        {"mixed stays mixed, however long", {{1, 25}, {7, 25}, {1, 25}, {1, 25}}, -1, 0, 0},
    };
    for (const PendingScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        for (const ScrollRegion& r : c.scrolls)
            pc_scroll_up(1, r.top, SCREEN_COLUMNS, r.bottom, 7);
        // Scrolls of one region add up their lines. A second region sets -1, and any later scroll
        // keeps it at -1.
        EXPECT_EQ(pc.pending_scroll_lines, c.lines);
        if (c.lines > 0) {
            EXPECT_EQ(pc.pending_scroll_top, c.top);
            EXPECT_EQ(pc.pending_scroll_bottom, c.bottom);
        }
    }
    // After a mode set the terminal repaints; later scrolls do not undo that.
    reset_machine();
    pc_scroll_up(1, 1, SCREEN_COLUMNS, 25, 7);
    // The mode set leaves -1 pending, so the full-screen scroll that follows cannot turn it back
    // into a count of 1.
    pc_set_text_mode();
    pc_scroll_up(1, 1, SCREEN_COLUMNS, 25, 7);
    EXPECT_EQ(pc.pending_scroll_lines, -1);
}

} // namespace
