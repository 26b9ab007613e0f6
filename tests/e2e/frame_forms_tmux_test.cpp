// tmux, a terminal the program's readers really use, shows the renderer's
// frames as the emulated screen: erases, short moves and colour
// forms included.
#include "platform/cp437.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal/terminal_screen.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/test_support.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int32_t rgb_of(int color) {
    const uint8_t* e = &pc.dac[VGA_COLOR_DAC_ENTRY[color] * 3];
    return (e[0] * 255 / 63) << 16 | (e[1] * 255 / 63) << 8 | e[2] * 255 / 63;
}

TEST(FrameFormsInTmux, TheLastFrameShowsTheEmulatedScreen) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    std::string dir = make_temp_dir("forms");
    lucidawn_reset();
    TerminalScreen ts;
    terminal_screen_reset(ts, ColorMode::TRUECOLOR, 1);
    // No REP: tmux repeats only ASCII glyphs.
    pc.cursor_start |= CURSOR_OFF_BIT;
    std::string out;
    // A busy screen, faded a few steps, then a page of text with boxes and
    // blanks written over it in small changes.
    for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; i++) {
        pc.screen[i * 2] = static_cast<uint8_t>(0xB0 + i % 48);
        pc.screen[i * 2 + 1] = static_cast<uint8_t>((i * 7) % 128);
    }
    pc.screen_replaced = true;
    render_frame(ts, pc, out);
    uint8_t dac[DAC_BYTES];
    for (int step = 1; step <= 5; step++) {
        for (int i = 0; i < DAC_BYTES; i++)
            dac[i] = static_cast<uint8_t>(DEFAULT_DAC[i] > step ? DEFAULT_DAC[i] - step : 0);
        pc_dac_write(dac);
        render_frame(ts, pc, out);
    }
    const char* line = "  The quick brown fox    jumps over the lazy dog.       ";
    for (int row = 3; row <= 22; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            uint8_t* cell = pc_cell(column, row);
            if (row == 3 || row == 22) {
                cell[0] = 0xCD;
            } else {
                size_t k = static_cast<size_t>(column + row) % 56;
                cell[0] = static_cast<uint8_t>(line[k]);
            }
            cell[1] = row % 3 == 0 ? 0x1E : row % 3 == 1 ? 0x17 : 0x70;
        }
        if (row % 4 == 0) render_frame(ts, pc, out);
    }
    pc_dac_write(DEFAULT_DAC.data());
    pc_cell(40, 10)[0] = 'X';
    pc_cell(44, 10)[0] = 'Y';
    render_frame(ts, pc, out);
    write_file(dir + "/frames", out);

    TmuxSession tmux;
    ASSERT_TRUE(tmux.start("cat frames; exec sleep 600", dir));
    // 'Y' shows once tmux has reached the last frame; two equal captures in a
    // row show that it has taken the whole of it.
    std::string capture, previous;
    for (int waited = 0; waited < 15000; waited += 100) {
        capture = tmux.capture(true, true);
        if (capture.find('Y') != std::string::npos && capture == previous) break;
        previous = capture;
        usleep(100000);
    }
    std::vector<PaneCell> shown = tmux.cells(capture);
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const uint8_t* cell = pc_cell(column, row);
            const PaneCell& s = shown[(row - 1) * SCREEN_COLUMNS + column - 1];
            bool blank = cell[0] == ' ' || cell[0] == 0;
            uint32_t glyph = blank ? ' ' : CP437_TO_UNICODE[cell[0]];
            ASSERT_EQ(s.glyph, glyph) << column << "," << row << "\n" << capture;
            ASSERT_EQ(s.bg, rgb_of((cell[1] >> 4) & 7)) << column << "," << row;
            if (!blank) {
                ASSERT_EQ(s.fg, rgb_of(cell[1] & 15)) << column << "," << row;
            }
        }
    }
}

} // namespace
