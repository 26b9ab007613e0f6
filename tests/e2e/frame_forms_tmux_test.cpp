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

struct Shown {
    uint32_t glyph = ' ';
    int32_t fg = -1; // packed RGB; -1 the terminal's default
    int32_t bg = -1;
};

uint32_t next_code_point(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint32_t c = byte(i);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra == 0 ? 0x7F : 0x3F >> extra;
    for (int k = 1; k <= extra && i + k < s.size(); k++)
        c = (c << 6) | (byte(i + k) & 0x3F);
    i += 1 + extra;
    return c;
}

// Reads capture-pane -e: glyphs, and the SGR colours tmux prints before them.
void read_capture(const std::string& text, Shown screen[SCREEN_ROWS][SCREEN_COLUMNS]) {
    int row = 0, column = 0;
    int32_t fg = -1, bg = -1;
    for (size_t i = 0; i < text.size() && row < SCREEN_ROWS;) {
        if (text[i] == '\n') {
            row++;
            column = 0;
            i++;
            continue;
        }
        if (text[i] == '\x1b') {
            size_t end = text.find('m', i);
            std::string params = text.substr(i + 2, end - i - 2) + ";";
            std::vector<int> p;
            for (size_t a = 0, b; (b = params.find(';', a)) != std::string::npos; a = b + 1)
                p.push_back(std::atoi(params.substr(a, b - a).c_str()));
            for (size_t k = 0; k < p.size(); k++) {
                if (p[k] == 0) fg = bg = -1;
                if (p[k] == 39) fg = -1;
                if (p[k] == 49) bg = -1;
                if ((p[k] == 38 || p[k] == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                    int32_t rgb = (p[k + 2] << 16) | (p[k + 3] << 8) | p[k + 4];
                    (p[k] == 38 ? fg : bg) = rgb;
                    k += 4;
                }
            }
            i = end + 1;
            continue;
        }
        uint32_t c = next_code_point(text, i);
        if (column < SCREEN_COLUMNS) screen[row][column] = Shown{c, fg, bg};
        column++;
    }
}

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
    static Shown shown[SCREEN_ROWS][SCREEN_COLUMNS];
    read_capture(capture, shown);
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const uint8_t* cell = pc_cell(column, row);
            const Shown& s = shown[row - 1][column - 1];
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
