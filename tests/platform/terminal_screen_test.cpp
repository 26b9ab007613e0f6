/*
 * Tests render_frame, which turns the emulated PC text screen into terminal output, by writing
 * that output into an independent libvterm terminal and reading back glyphs, RGB colours and the
 * cursor. The fixture resets the emulated machine and a truecolour TerminalScreen before each
 * test. frame() renders once into a string. Because the TerminalScreen keeps what it last drew, a
 * second frame() sends only changes, so the tests build up state by writing each frame into the
 * same terminal. They cover the code page 437 glyphs, partial updates, text written by others,
 * scrolling, palette changes, the blink phase, the cursor and the 256-colour fallback.
 */
#include "platform/cp437.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal_screen.h"

#include <gtest/gtest.h>
#include <string>
#include <vterm.h>

namespace {

// An independent terminal that reads exactly what the frontend wrote.
struct VirtualTerminal {
    // 25 rows by 80 columns, the size of the PC text screen.
    VTerm* vt = vterm_new(25, 80);
    VTermScreen* screen = nullptr;
    VirtualTerminal() {
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        vterm_screen_reset(screen, 1);
    }
    ~VirtualTerminal() { vterm_free(vt); }
    void write(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }
    // Takes a 1-based column and row, as the tests use them, and turns them into libvterm's
    // zero-based row-first position.
    VTermScreenCell cell(int column, int row) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    uint32_t glyph(int column, int row) { return cell(column, row).chars[0]; }
    // Indexed colours are converted to RGB first, then packed as 0xRRGGBB so they compare with hex
    // literals.
    uint32_t fg(int column, int row) {
        VTermScreenCell c = cell(column, row);
        vterm_screen_convert_color_to_rgb(screen, &c.fg);
        return (c.fg.rgb.red << 16) | (c.fg.rgb.green << 8) | c.fg.rgb.blue;
    }
    uint32_t bg(int column, int row) {
        VTermScreenCell c = cell(column, row);
        vterm_screen_convert_color_to_rgb(screen, &c.bg);
        return (c.bg.rgb.red << 16) | (c.bg.rgb.green << 8) | c.bg.rgb.blue;
    }
    VTermPos cursor() {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
        return pos;
    }
};

class TerminalScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        lucidawn_reset();
        terminal_screen_reset(ts, ColorMode::TRUECOLOR, 1);
    }
    std::string frame() {
        std::string out;
        render_frame(ts, pc, out);
        return out;
    }
    TerminalScreen ts;
    VirtualTerminal term;
};

TEST_F(TerminalScreenTest, EveryByteShowsAsItsGlyphNeverAsAControl) {
    for (int i = 0; i < 256; i++) {
        // The 256 bytes fill four rows of 64 columns: byte 65 goes to column 2 of row 2. Attribute
        // 0x1E is yellow (E) on blue (1).
        uint8_t* cell = pc_cell(1 + i % 64, 1 + i / 64);
        cell[0] = static_cast<uint8_t>(i);
        cell[1] = 0x1E;
    }
    pc.cursor_start |= CURSOR_OFF_BIT;
    term.write(frame());
    for (int i = 0; i < 256; i++) {
        uint32_t expected = i == 0 ? ' ' : CP437_TO_UNICODE[i];
        uint32_t shown = term.glyph(1 + i % 64, 1 + i / 64);
        // The terminal may report a blank cell as 0, and byte 0 is expected to show as a space.
        if (i == 0 && shown == 0) shown = ' ';
        EXPECT_EQ(shown, expected) << "byte " << i;
    }
    EXPECT_EQ(term.fg(2, 1), 0xFFFF55u); // yellow
    EXPECT_EQ(term.bg(2, 1), 0x0000AAu); // blue
    // Column 65 was never set, so a glyph there would mean output ran past the 64 written cells.
    EXPECT_EQ(term.glyph(65, 1), 0u);    // nothing wrote past the cells
}

TEST_F(TerminalScreenTest, OnlyChangedCellsAreWritten) {
    pc_cell(1, 1)[0] = 'x';
    term.write(frame());
    // Without a change the frame lacks even the synchronized-update start sequence.
    EXPECT_EQ(frame().find("\x1b[?2026h"), std::string::npos); // nothing changed
    pc_cell(40, 12)[0] = 'y';
    std::string second = frame();
    // One changed cell gives a cursor move to row 12, column 40 and a short write, under 120
    // bytes.
    EXPECT_NE(second.find("\x1b[12;40H"), std::string::npos);
    EXPECT_LT(second.size(), 120u);
    term.write(second);
    EXPECT_EQ(term.glyph(40, 12), 'y');
    EXPECT_EQ(term.glyph(1, 1), 'x');
}

TEST_F(TerminalScreenTest, ForeignCellsStayUntilDrawnOver) {
    term.write("$ prompt");
    pc_cell(1, 2)[0] = 'b';
    term.write(frame());
    EXPECT_EQ(term.glyph(1, 1), '$'); // the shell's line is kept
    EXPECT_EQ(term.glyph(1, 2), 'b');
    // The flag makes the next frame draw every cell, wiping the prompt written at row 1.
    pc.screen_replaced = true; // a full-screen copy replaces everything
    term.write(frame());
    EXPECT_EQ(term.glyph(1, 1), ' ');
}

TEST_F(TerminalScreenTest, ScrollIsMirroredSoTheShellsLinesMoveWithIt) {
    term.write("$ prompt");
    pc_cell(1, 25)[0] = 'z';
    term.write(frame());
    // Scrolling the full screen up one line moves 'z' from row 25 to 24; the frame is expected to
    // scroll the terminal too, so the prompt moves away.
    pc_scroll_up(1, 1, 80, 25, 7);
    pc_cell(1, 25)[0] = 'w';
    std::string out = frame();
    term.write(out);
    EXPECT_EQ(term.glyph(1, 24), 'z');
    EXPECT_EQ(term.glyph(1, 25), 'w');
    EXPECT_NE(term.glyph(1, 1), '$'); // scrolled away with the rest
    // Under 2000 bytes, fewer than the 80x25 cells, so the scroll was not sent as a full repaint.
    EXPECT_LT(out.size(), 2000u);
}

TEST_F(TerminalScreenTest, PaletteChangeRepaintsWithTheNewColours) {
    pc_cell(3, 3)[0] = 'c';
    pc_cell(3, 3)[1] = 0x0F;
    term.write(frame());
    EXPECT_EQ(term.fg(3, 3), 0xFFFFFFu);
    uint8_t dac[DAC_BYTES];
    for (int i = 0; i < DAC_BYTES; i++)
        dac[i] = static_cast<uint8_t>(pc.dac[i] / 2);
    pc_dac_write(dac);
    std::string out = frame();
    // A palette change repaints all 2000 cells.
    EXPECT_GT(out.size(), 2000u); // every cell again
    term.write(out);
    EXPECT_EQ(term.fg(3, 3), 0x7D7D7Du); // 31 of 63
}

TEST_F(TerminalScreenTest, BlinkingCellsShowTheirBackgroundInTheOffPhase) {
    pc_cell(5, 5)[0] = 'B';
    // 0x9E has the blink bit (high bit) set, background 1 (blue) and foreground E (yellow); in the
    // off phase the text takes the background colour.
    pc_cell(5, 5)[1] = 0x9E;
    term.write(frame());
    EXPECT_EQ(term.fg(5, 5), 0xFFFF55u);
    ts.blink_on = false;
    term.write(frame());
    EXPECT_EQ(term.fg(5, 5), 0x0000AAu);
    EXPECT_TRUE(screen_has_blink(pc));
}

TEST_F(TerminalScreenTest, CursorFollowsTheRegister) {
    // The arguments are column 7, row 9; libvterm reports them zero-based as row 8, column 6.
    pc_set_cursor_position(7, 9);
    term.write(frame());
    EXPECT_EQ(term.cursor().row, 8);
    EXPECT_EQ(term.cursor().col, 6);
    pc.cursor_start |= CURSOR_OFF_BIT;
    // Setting the off bit makes the frame hide the cursor with the DECTCEM sequence.
    EXPECT_NE(frame().find("\x1b[?25l"), std::string::npos);
}

TEST_F(TerminalScreenTest, Fallback256Colours) {
    terminal_screen_reset(ts, ColorMode::XTERM_256, 1);
    pc_cell(1, 1)[1] = 0x1E;
    std::string out = frame();
    // Yellow FFFF55 maps to xterm colour 227 and blue 0000AA to 19. Black maps to cube entry 16,
    // grey 0x55 to grey-ramp entry 240, and white to 231.
    EXPECT_NE(out.find("38;5;227"), std::string::npos) << out.substr(0, 80); // FFFF55
    EXPECT_NE(out.find("48;5;19"), std::string::npos);                       // 0000AA
    EXPECT_EQ(nearest_xterm_color(0, 0, 0), 16);
    EXPECT_EQ(nearest_xterm_color(0x55, 0x55, 0x55), 240);
    EXPECT_EQ(nearest_xterm_color(255, 255, 255), 231);
}

} // namespace
