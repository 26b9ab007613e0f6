/*
 * Checks what render_frame writes by feeding it to an independent libvterm terminal and reading
 * back glyphs, colours and the cursor. TerminalScreenTest covers single behaviours: changed cells
 * only, foreign text, scrolls, palette changes, colour modes, blink and the cursor. FrameFormsTest
 * runs every colour mode with and without REP, checking each frame against a plain cell-by-cell
 * drawing of the same screen. A frame carries only what changed since the frames before it for
 * that TerminalScreen, so frames must reach the terminal in order.
 */
#include "platform/cp437.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal/terminal_screen.h"
#include "tests/support/vterm_feed.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vterm.h>

namespace {

// An independent terminal that reads exactly what the frontend wrote, and
// takes the palette sets that libvterm itself does not read.
struct VirtualTerminal {
    // 25 rows by 80 columns, the screen the tests scroll and fill.
    VTerm* vt = vterm_new(25, 80);
    VTermScreen* screen = nullptr;
    // The unfinished tail of earlier writes, carried over by vterm_feed.
    std::string held;
    // Counts the OSC 4 sets applied, which palette-mode tests check.
    int palette_sets = 0;
    VirtualTerminal() {
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        // Passing this as user data lets the static on_osc reach this terminal.
        vterm_screen_set_unrecognised_fallbacks(screen, &FALLBACKS, this);
        vterm_screen_reset(screen, 1);
    }
    ~VirtualTerminal() { vterm_free(vt); }
    // The destructor frees vt, so a copy would free it twice.
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;
    static int on_osc(const char* command, size_t length, void* user) {
        auto* self = static_cast<VirtualTerminal*>(user);
        // The result goes back to libvterm as whether this fallback took the string.
        bool set = vterm_take_palette_sequence(self->vt, std::string_view(command, length));
        self->palette_sets += set;
        return set;
    }
    // Only the fifth slot, the OSC fallback, is filled.
    static constexpr VTermParserCallbacks FALLBACKS = {nullptr, nullptr, nullptr, nullptr,
                                                       on_osc,  nullptr, nullptr};
    void write(const std::string& bytes) { vterm_feed(vt, held, bytes); }
    // Columns and rows are 1-based, as in pc_cell. VTermPos is 0-based, with the row first.
    VTermScreenCell cell(int column, int row) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    // Holds 0 for a cell never written, which the comparisons treat as blank.
    uint32_t glyph(int column, int row) { return cell(column, row).chars[0]; }
    // Indexed colours go through the current palette, so palette-mode cells compare as 0xRRGGBB.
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
    // Returns a 0-based position.
    VTermPos cursor() {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
        return pos;
    }
};

class TerminalScreenTest : public testing::Test {
  protected:
    // Each test starts from a reset emulator state and a truecolor TerminalScreen.
    void SetUp() override {
        lucidawn_reset();
        terminal_screen_reset(ts, ColorMode::TRUECOLOR, 1);
    }
    // Every call counts as sent, so a frame rendered but not written leaves term behind what ts
    // believes it shows.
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
        // The 256 bytes fill four rows of 64 cells. Attribute 0x1E is yellow on blue.
        uint8_t* cell = pc_cell(1 + i % 64, 1 + i / 64);
        cell[0] = static_cast<uint8_t>(i);
        cell[1] = 0x1E;
    }
    pc.cursor_start |= CURSOR_OFF_BIT;
    term.write(frame());
    for (int i = 0; i < 256; i++) {
        uint32_t expected = i == 0 ? ' ' : CP437_TO_UNICODE[i];
        uint32_t shown = term.glyph(1 + i % 64, 1 + i / 64);
        // libvterm may report an erased cell as 0 instead of a space.
        if (i == 0 && shown == 0) shown = ' ';
        EXPECT_EQ(shown, expected) << "byte " << i;
    }
    EXPECT_EQ(term.fg(2, 1), 0xFFFF55u); // yellow
    EXPECT_EQ(term.bg(2, 1), 0x0000AAu); // blue
    EXPECT_EQ(term.glyph(65, 1), 0u);    // nothing wrote past the cells
}

TEST_F(TerminalScreenTest, OnlyChangedCellsAreWritten) {
    pc_cell(1, 1)[0] = 'x';
    term.write(frame());
    // With nothing changed, the frame opens no synchronized update (mode 2026).
    EXPECT_EQ(frame().find("\x1b[?2026h"), std::string::npos); // nothing changed
    pc_cell(40, 12)[0] = 'y';
    std::string second = frame();
    // The one changed cell costs a cursor move and its glyph, which keeps the frame far below a
    // full redraw.
    EXPECT_NE(second.find("\x1b[12;40H"), std::string::npos);
    EXPECT_LT(second.size(), 120u);
    term.write(second);
    EXPECT_EQ(term.glyph(40, 12), 'y');
    EXPECT_EQ(term.glyph(1, 1), 'x');
}

TEST_F(TerminalScreenTest, ForeignCellsStayUntilDrawnOver) {
    // Written straight to term, this text plays the shell's output, of which ts knows nothing.
    term.write("$ prompt");
    pc_cell(1, 2)[0] = 'b';
    term.write(frame());
    EXPECT_EQ(term.glyph(1, 1), '$'); // the shell's line is kept
    EXPECT_EQ(term.glyph(1, 2), 'b');
    pc.screen_replaced = true; // a full-screen copy replaces everything
    term.write(frame());
    EXPECT_TRUE(term.glyph(1, 1) == ' ' || term.glyph(1, 1) == 0); // written or erased
}

TEST_F(TerminalScreenTest, ScrollIsMirroredSoTheShellsLinesMoveWithIt) {
    term.write("$ prompt");
    pc_cell(1, 25)[0] = 'z';
    term.write(frame());
    // After the scroll, 'z' sits on row 24. The frame mirrors the scroll on the terminal instead
    // of redrawing 2000 cells, so the shell's line moves up with it and out stays small.
    pc_scroll_up(1, 1, 80, 25, 7);
    pc_cell(1, 25)[0] = 'w';
    std::string out = frame();
    term.write(out);
    EXPECT_EQ(term.glyph(1, 24), 'z');
    EXPECT_EQ(term.glyph(1, 25), 'w');
    EXPECT_NE(term.glyph(1, 1), '$'); // scrolled away with the rest
    EXPECT_LT(out.size(), 2000u);
}

TEST_F(TerminalScreenTest, PaletteChangeRedrawsTheCellsWhoseColoursChanged) {
    pc_cell(3, 3)[0] = 'c';
    pc_cell(3, 3)[1] = 0x0F;
    for (int column = 1; column <= SCREEN_COLUMNS; column++)
        pc_cell(column, 10)[1] = 0x17; // blanks on blue
    term.write(frame());
    EXPECT_EQ(term.fg(3, 3), 0xFFFFFFu);
    uint8_t dac[DAC_BYTES];
    for (int i = 0; i < DAC_BYTES; i++)
        dac[i] = static_cast<uint8_t>(pc.dac[i] / 2);
    pc_dac_write(dac);
    std::string out = frame();
    // Blanks on black look the same in any palette; only the white glyph and
    // the blue row change.
    EXPECT_LT(out.size(), 200u) << out;
    term.write(out);
    EXPECT_EQ(term.fg(3, 3), 0x7D7D7Du); // 31 of 63
    EXPECT_EQ(term.bg(80, 10), 0x000055u);
}

// Cells name the terminal's 16 colours, whose entries follow the DAC: a fade
// step sets the entries that changed and draws no cell.
TEST_F(TerminalScreenTest, PaletteModeSetsTheEntriesAndNeverRedrawsForAFade) {
    // In palette mode the cells use the 16 ANSI colours, and the frame sets those entries from the
    // DAC.
    terminal_screen_reset(ts, ColorMode::PALETTE, 1);
    pc_cell(3, 3)[0] = 'c';
    pc_cell(3, 3)[1] = 0x1E; // yellow on blue
    std::string first = frame();
    // VGA yellow (14) is ANSI 11, which is SGR 93. VGA blue (1) is ANSI 4, which is background SGR
    // 44.
    EXPECT_NE(first.find("\x1b[93;44mc"), std::string::npos) << first;
    term.write(first);
    // The first frame sets all 16 entries.
    EXPECT_EQ(term.palette_sets, 16);
    EXPECT_EQ(term.fg(3, 3), 0xFFFF55u);
    EXPECT_EQ(term.bg(3, 3), 0x0000AAu);

    uint8_t dac[DAC_BYTES];
    for (int i = 0; i < DAC_BYTES; i++)
        dac[i] = static_cast<uint8_t>(pc.dac[i] / 2);
    pc_dac_write(dac);
    std::string step = frame();
    EXPECT_EQ(step.find("\x1b[3;3H"), std::string::npos) << step; // no cell
    EXPECT_EQ(step.find("\x1b[93"), std::string::npos) << step;
    term.write(step);
    EXPECT_EQ(term.palette_sets, 16 + 15); // black stays black
    EXPECT_EQ(term.fg(3, 3), 0x7D7D28u);   // 31 and 10 of 63
    EXPECT_EQ(term.bg(3, 3), 0x000055u);   // 21 of 63
    EXPECT_EQ(frame(), "");                // nothing changed since
}

// Once the terminal has reported its palette the program's cells are drawn
// again in the new mode; the shell's lines above them stay.
TEST_F(TerminalScreenTest, ChangingColourModeRedrawsTheProgramsCellsOnly) {
    term.write("$ prompt");
    pc_cell(1, 2)[0] = 'b';
    pc_cell(1, 2)[1] = 0x1E;
    term.write(frame());
    // The next frame redraws the program's cells with indexed SGR, and row 1 is left alone.
    terminal_screen_set_color_mode(ts, ColorMode::PALETTE);
    std::string palette = frame();
    EXPECT_NE(palette.find("\x1b[93;44mb"), std::string::npos) << palette;
    term.write(palette);
    terminal_screen_set_color_mode(ts, ColorMode::TRUECOLOR);
    std::string back = frame();
    // Back in truecolor mode, the same cell gets 38;2 and 48;2 with 255,255,85 on 0,0,170.
    EXPECT_NE(back.find("\x1b[38;2;255;255;85;48;2;0;0;170mb"), std::string::npos) << back;
    term.write(back);
    EXPECT_EQ(term.glyph(1, 1), '$');
    EXPECT_EQ(term.glyph(1, 2), 'b');
    EXPECT_EQ(term.fg(1, 2), 0xFFFF55u);
}

TEST_F(TerminalScreenTest, BlinkingCellsShowTheirBackgroundInTheOffPhase) {
    pc_cell(5, 5)[0] = 'B';
    // Bit 7 of 0x9E marks the cell as blinking. The rest is yellow (E) on blue (1).
    pc_cell(5, 5)[1] = 0x9E;
    term.write(frame());
    EXPECT_EQ(term.fg(5, 5), 0xFFFF55u);
    // In the off phase the foreground is drawn in the background colour, 0x0000AA.
    ts.blink_on = false;
    term.write(frame());
    EXPECT_EQ(term.fg(5, 5), 0x0000AAu);
    EXPECT_TRUE(screen_has_blink(pc));
}

TEST_F(TerminalScreenTest, CursorFollowsTheRegister) {
    // Column 7, row 9 becomes libvterm's 0-based row 8, column 6.
    pc_set_cursor_position(7, 9);
    term.write(frame());
    EXPECT_EQ(term.cursor().row, 8);
    EXPECT_EQ(term.cursor().col, 6);
    pc.cursor_start |= CURSOR_OFF_BIT;
    EXPECT_NE(frame().find("\x1b[?25l"), std::string::npos);
}

TEST_F(TerminalScreenTest, Fallback256Colours) {
    terminal_screen_reset(ts, ColorMode::XTERM_256, 1);
    pc_cell(1, 1)[0] = 'A';
    pc_cell(1, 1)[1] = 0x1E;
    std::string out = frame();
    // 0xFFFF55 falls in the cube as (5,5,1), and 16+36*5+6*5+1 = 227. 0x0000AA is (0,0,3), which
    // is 19. Grey 0x55 falls on the grey ramp at 240, and white at the cube's corner is 231.
    EXPECT_NE(out.find("38;5;227"), std::string::npos) << out.substr(0, 80); // FFFF55
    EXPECT_NE(out.find("48;5;19"), std::string::npos);                       // 0000AA
    EXPECT_EQ(nearest_xterm_color(0, 0, 0), 16);
    EXPECT_EQ(nearest_xterm_color(0x55, 0x55, 0x55), 240);
    EXPECT_EQ(nearest_xterm_color(255, 255, 255), 231);
}

// The frames, whatever forms they chose, leave libvterm showing what a plain
// cell-by-cell drawing of the same screen shows: glyph, background, and the
// foreground wherever a glyph shows it.
struct FormsCase {
    const char* name;
    ColorMode mode;
    bool rep;
};

class FrameFormsTest : public testing::TestWithParam<FormsCase> {
  protected:
    void SetUp() override {
        lucidawn_reset();
        terminal_screen_reset(ts, GetParam().mode, 1);
        ts.use_rep = GetParam().rep;
    }

    // Every cell with its own cursor move and full colours.
    std::string plain_drawing() const {
        std::string out;
        for (int row = 1; row <= SCREEN_ROWS; row++) {
            for (int column = 1; column <= SCREEN_COLUMNS; column++) {
                const uint8_t* cell = pc_cell(column, row);
                // Only bits 4–6 give the background, because bit 7 is blink. When the blink is in
                // its off phase, a blinking cell's foreground takes the background colour.
                int bg = (cell[1] >> 4) & 7;
                int fg = (cell[1] & 0x80) && !ts.blink_on ? bg : cell[1] & 15;
                out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H\x1b[" +
                       color(fg, "38") + ";" + color(bg, "48") + "m";
                out += cp437_utf8(cell[0]);
            }
        }
        return out;
    }

    std::string color(int index, const char* ground) const {
        // The attribute colour picks a DAC entry whose 6-bit components are scaled to 0–255. For
        // example, 42 gives 42*255/63 = 170.
        const uint8_t* entry = &pc.dac[VGA_COLOR_DAC_ENTRY[index] * 3];
        int r = entry[0] * 255 / 63, g = entry[1] * 255 / 63, b = entry[2] * 255 / 63;
        if (ts.color_mode == ColorMode::XTERM_256)
            return std::string(ground) + ";5;" + std::to_string(nearest_xterm_color(r, g, b));
        // The palette's entries hold the DAC's colours: the reference shows them directly.
        return std::string(ground) + ";2;" + std::to_string(r) + ";" + std::to_string(g) + ";" +
               std::to_string(b);
    }

    // Renders one frame onto term in 1000-byte pieces, which cut sequences and characters the way
    // reads do and so test vterm_feed's holding. A fresh reference is then drawn from
    // plain_drawing and compared cell by cell. A blank may be either a space or 0, and a blank's
    // foreground is not compared because nothing shows it.
    void draw_and_compare(const std::string& what) {
        std::string out;
        render_frame(ts, pc, out);
        bytes += out.size();
        // Fed in reads of 1000 bytes, as a terminal gets them.
        for (size_t at = 0; at < out.size(); at += 1000)
            term.write(out.substr(at, 1000));
        // Setting DUMP prints each frame to stderr.
        if (getenv("DUMP")) fprintf(stderr, "%s\n---\n", out.c_str());
        VirtualTerminal reference;
        reference.write(plain_drawing());
        for (int row = 1; row <= SCREEN_ROWS; row++) {
            for (int column = 1; column <= SCREEN_COLUMNS; column++) {
                uint32_t shown = term.glyph(column, row), wanted = reference.glyph(column, row);
                bool blank = wanted == ' ' || wanted == 0;
                ASSERT_EQ(blank ? (shown == ' ' || shown == 0) : shown == wanted, true)
                    << what << ": glyph at " << column << "," << row << " shows " << shown
                    << " for " << wanted;
                ASSERT_EQ(term.bg(column, row), reference.bg(column, row))
                    << what << ": background at " << column << "," << row;
                if (!blank) {
                    ASSERT_EQ(term.fg(column, row), reference.fg(column, row))
                        << what << ": foreground at " << column << "," << row;
                }
            }
        }
        // The cursor is compared only while it is shown. pc's cursor fields are 1-based.
        if ((pc.cursor_start & CURSOR_OFF_BIT) == 0) {
            ASSERT_EQ(term.cursor().row, pc.cursor_row - 1) << what;
            ASSERT_EQ(term.cursor().col, pc.cursor_column - 1) << what;
        }
    }

    void random_change(uint32_t& seed);

    TerminalScreen ts;
    VirtualTerminal term;
    size_t bytes = 0;
};

TEST_P(FrameFormsTest, BusyScreenThroughAWholeFadeOutAndIn) {
    for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; i++) {
        // The attributes (i*7)%128 never set the blink bit.
        pc.screen[i * 2] = static_cast<uint8_t>(0xB0 + i % 48);
        pc.screen[i * 2 + 1] = static_cast<uint8_t>((i * 7) % 128);
    }
    pc.cursor_start |= CURSOR_OFF_BIT;
    draw_and_compare("first frame");
    uint8_t dac[DAC_BYTES];
    // There are 126 steps. The first 63 lower every DAC byte by one down to 0, and the last 63
    // raise it again, clamped at DEFAULT_DAC. A byte at 42 reaches 0 and comes back to 42.
    for (int step = 0; step < 126; step++) {
        for (int i = 0; i < DAC_BYTES; i++) {
            int down = step < 63 ? 1 : -1;
            int v = pc.dac[i] - down;
            dac[i] = static_cast<uint8_t>(v < 0 ? 0 : v > DEFAULT_DAC[i] ? DEFAULT_DAC[i] : v);
        }
        pc_dac_write(dac);
        draw_and_compare("fade step " + std::to_string(step));
        // The test stops at the first fatal mismatch, because later steps would only repeat it.
        if (HasFatalFailure()) return;
    }
}

// Random changes from a small set of glyphs and colours, so that runs of
// blanks, repeated glyphs, short gaps and busy frames all come up; with fade
// steps, scrolls, blinking and the cursor among them.
void FrameFormsTest::random_change(uint32_t& seed) {
    const uint8_t glyphs[] = {' ', 0, 'a', 'b', 0xCD, 0xB0, 0xDB, 0xFF};
    const uint8_t attrs[] = {0x07, 0x17, 0x1E, 0x70, 0x9E, 0x4F, 0x07, 0x01};
    auto random = [&](uint32_t n) {
        // This is a linear congruential step. The >>8 drops the weakest low bits before the
        // modulo.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const int sizes[] = {1, 3, 12, 80, 400, 2000};
    int size = sizes[random(6)];
    uint8_t glyph = glyphs[random(8)], attr = attrs[random(8)];
    int at = static_cast<int>(random(SCREEN_COLUMNS * SCREEN_ROWS));
    for (int k = 0; k < size; k++) {
        if (random(4) == 0) glyph = glyphs[random(8)];
        if (random(6) == 0) attr = attrs[random(8)];
        // A run wraps from the screen's last cell to its first.
        int i = (at + k) % (SCREEN_COLUMNS * SCREEN_ROWS);
        pc.screen[i * 2] = glyph;
        pc.screen[i * 2 + 1] = attr;
    }
    // Cases 0–4 each come up one time in eight. The other three in eight change only cells.
    switch (random(8)) {
        case 0: {
            uint8_t dac[DAC_BYTES];
            // A shift of 0, 1 or 2 leaves the DAC at full, half or quarter brightness.
            int shift = static_cast<int>(random(3));
            for (int i = 0; i < DAC_BYTES; i++)
                dac[i] = static_cast<uint8_t>(DEFAULT_DAC[i] >> shift);
            pc_dac_write(dac);
            break;
        }
        case 1: pc_scroll_up(1, 1 + static_cast<int>(random(10)), 80, 25, 0x17); break;
        case 2: ts.blink_on = !ts.blink_on; break;
        case 3:
            pc_set_cursor_position(1 + static_cast<int>(random(80)),
                                   1 + static_cast<int>(random(25)));
            break;
        case 4: pc.cursor_start ^= CURSOR_OFF_BIT; break;
        default: break;
    }
}

TEST_P(FrameFormsTest, RandomChangesOfEverySize) {
    uint32_t seed = 12345;
    for (int frame = 0; frame < 150; frame++) {
        random_change(seed);
        draw_and_compare("frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
}

// A terminal that is behind: each frame is cut where the frontend would cut
// it, having sent a random part, and the next frame draws the rest. The cut
// never falls before what was sent, and the last frame shows the screen.
TEST_P(FrameFormsTest, FramesCutAnywhereStillEndOnTheScreen) {
    // A different seed from the previous test gives a different run of changes.
    uint32_t seed = 777;
    for (int frame = 0; frame < 150; frame++) {
        random_change(seed);
        std::string out;
        render_frame(ts, pc, out);
        seed = seed * 1103515245u + 12345u;
        // The amount sent ranges over every length from 0 to the whole frame.
        size_t sent = (seed >> 8) % (out.size() + 1);
        // Only the kept prefix reaches term, so the next render_frame must draw whatever the cut
        // left out.
        size_t keep = cut_last_frame(ts, sent, out.size());
        ASSERT_GE(keep, sent);
        ASSERT_LE(keep, out.size());
        term.write(out.substr(0, keep));
    }
    draw_and_compare("the frame after the cuts");
}

// Six cases: each colour mode, with and without REP.
INSTANTIATE_TEST_SUITE_P(Modes, FrameFormsTest,
                         testing::Values(FormsCase{"Truecolor", ColorMode::TRUECOLOR, false},
                                         FormsCase{"TruecolorRep", ColorMode::TRUECOLOR, true},
                                         FormsCase{"Xterm256", ColorMode::XTERM_256, false},
                                         FormsCase{"Xterm256Rep", ColorMode::XTERM_256, true},
                                         FormsCase{"Palette", ColorMode::PALETTE, false},
                                         FormsCase{"PaletteRep", ColorMode::PALETTE, true}),
                         [](const testing::TestParamInfo<FormsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FrameForms, BlanksAndRepeatedGlyphsGoByTheirShortForms) {
    lucidawn_reset();
    TerminalScreen ts;
    terminal_screen_reset(ts, ColorMode::TRUECOLOR, 1);
    ts.use_rep = true;
    for (int column = 1; column <= SCREEN_COLUMNS; column++) {
        pc_cell(column, 2)[0] = 0xCD; // a box's line
        pc_cell(column, 3)[1] = 0x17; // blanks on blue
    }
    pc.cursor_start |= CURSOR_OFF_BIT;
    std::string out;
    render_frame(ts, pc, out);
    // U+2550, the CP437 byte 0xCD, is written once, and ESC [79b repeats it 79 times to fill row
    // 2.
    EXPECT_NE(out.find("\xe2\x95\x90\x1b[79b"), std::string::npos) << out;
    // The blank blue row is erased in one ECH of 80 characters, which takes the current
    // background.
    EXPECT_NE(out.find("\x1b[80X"), std::string::npos) << out;
    EXPECT_LT(out.size(), 100u) << out;
    // Without REP announced, the glyphs are written out.
    lucidawn_reset();
    terminal_screen_reset(ts, ColorMode::TRUECOLOR, 1);
    pc_cell(1, 1)[0] = 0xCD;
    pc_cell(2, 1)[0] = 0xCD;
    out.clear();
    render_frame(ts, pc, out);
    // With REP off, no REP final byte 'b' may appear, so both adjacent 0xCD glyphs are written
    // out.
    EXPECT_EQ(out.find("b"), std::string::npos) << out;
}

} // namespace
