/*
 * Tests the terminal palette helpers. take_palette_reply accepts only the exact "4;n;rgb:…" reply
 * for entries 0–15 and sets bit n of reported. format_palette_restore writes the reported colours
 * back as OSC 4 sets ended by ST, or returns 0 when the buffer cannot hold them all. The palette
 * queries and sets also end with ST and never BEL. VGA colour indices map to ANSI order.
 */
#include "platform/terminal/terminal_palette.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TerminalPalette, RepliesAreTakenOnlyInTheirOneForm) {
    const std::pair<const char*, int> cases[] = {
        {"4;0;rgb:0000/0000/0000", 0},
        {"4;15;rgb:ffff/ffff/ffff", 15},
        {"4;1;rgb:cd/0/00", 1},          // one to four digits a component
        {"4;3;rgb:CDCD/cdcd/0000", 3},   // either case
        {"4;16;rgb:0000/0000/0000", -1}, // beyond the 16
        {"4;123;rgb:0/0/0", -1},
        {"4;;rgb:0/0/0", -1},
        {"4;1;rgb:00000/0/0", -1}, // five digits
        {"4;1;rgb:0/0", -1},
        {"4;1;rgb:0/0/0/0", -1},
        {"4;1;rgb:0/0/0\x1b]0;x", -1}, // nothing may ride along
        {"4;1;rgb:0/0/g", -1},
        {"4;1;#ff0000", -1},
        {"4;1;?", -1},
        {"10;rgb:0/0/0", -1},
        {"4;1", -1},
    };
    for (const auto& [reply, entry] : cases) {
        TerminalPalette palette;
        EXPECT_EQ(take_palette_reply(palette, reply), entry >= 0) << reply;
        // Each accepted reply sets only its own bit: entry 15 gives 0x8000, and a rejected reply
        // leaves reported at 0.
        EXPECT_EQ(palette.reported, entry >= 0 ? 1u << entry : 0u) << reply;
    }
}

TEST(TerminalPalette, TheRestoreSetsBackWhatWasReported) {
    TerminalPalette palette;
    std::string expected;
    for (int n = 0; n < TERMINAL_PALETTE_COLORS; n++) {
        // The component lengths vary, so the restore must copy each spec as reported. For n = 3
        // the spec is "rgb:30/00/abcd", and for n = 12 it is "rgb:120/00/abcd".
        std::string spec = "rgb:" + std::to_string(n) + "0/00/abcd";
        // palette_fully_reported stays false until the sixteenth entry arrives.
        ASSERT_FALSE(palette_fully_reported(palette));
        ASSERT_TRUE(take_palette_reply(palette, "4;" + std::to_string(n) + ";" + spec));
        expected += "\x1b]4;" + std::to_string(n) + ";" + spec + "\x1b\\";
    }
    EXPECT_TRUE(palette_fully_reported(palette));
    // At 512 bytes the buffer must hold all 16 sets, even with the longest four-digit components
    // checked below.
    char buffer[512];
    size_t length = format_palette_restore(palette, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, length), expected);
    EXPECT_EQ(format_palette_restore(palette, buffer, 100), 0u); // never a part of it

    // The longest entries still fit the frontend's buffer.
    for (int n = 0; n < TERMINAL_PALETTE_COLORS; n++)
        take_palette_reply(palette, "4;" + std::to_string(n) + ";rgb:ffff/ffff/ffff");
    EXPECT_GT(format_palette_restore(palette, buffer, sizeof buffer), 0u);
}

TEST(TerminalPalette, QueriesAndSets) {
    std::string queries;
    append_palette_queries(queries);
    // Each query, ESC ] 4 ; n ; ? ESC \, is 9 bytes for a one-digit n, so 18 bytes cover entries 0
    // and 1.
    EXPECT_EQ(queries.substr(0, 18), "\x1b]4;0;?\x1b\\\x1b]4;1;?\x1b\\");
    EXPECT_EQ(queries.find('\a'), std::string::npos);
    std::string set;
    append_palette_set(set, 12, 0x5555FF);
    // 0x5555FF goes out as two lowercase hex digits for each component.
    EXPECT_EQ(set, "\x1b]4;12;rgb:55/55/ff\x1b\\");
}

TEST(TerminalPalette, VgaColoursGoToTheirAnsiKin) {
    // Black, blue, green, cyan, red, magenta, brown, grey; then bright.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int vga = 0; vga < 16; vga++)
        EXPECT_EQ(ansi_color_of_vga(vga), expected[vga]) << vga;
}

} // namespace
