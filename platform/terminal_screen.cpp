/*
 * Turns the emulated PC's text screen into the bytes that bring the terminal up to date.
 * render_frame first mirrors a pending PC scroll into a terminal scroll region, then converts the
 * 16 DAC colours to truecolor or xterm-256 values and writes only the cells whose shadow entry
 * differs, moving the cursor only where the next glyph is not already under it. The shadow array
 * and the pen colours in TerminalScreen are the state shared between frames: each drawn cell
 * updates them, and mirror_scroll sets the pen to -1 so the next cell sends its colours again.
 * terminal_screen_reset replaces the whole state for a new mode and origin row.
 */
#include "platform/terminal_screen.h"

#include "platform/cp437.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Rgb {
    int r, g, b;
};

// Packs to 0xRRGGBB: (255, 170, 0) gives 0xFFAA00, which append_color splits back into 255;170;0.
int32_t pack(const Rgb& c) {
    return (c.r << 16) | (c.g << 8) | c.b;
}

// 6-bit DAC value to 8 bits: 63 gives 255, 42 gives 170, 21 gives 85.
int scale_dac(uint8_t v) {
    return (v & 63) * 255 / 63;
}

// Collects digits least significant first, then appends them reversed; the do-while makes 0 come
// out as "0".
void append_number(std::string& out, int n) {
    char digits[12];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0)
        out += digits[--len];
}

// The full CUP form with both coordinates, so it works whatever the cursor's current place.
void move_to(std::string& out, int row, int column) {
    out += "\x1b[";
    append_number(out, row);
    out += ';';
    append_number(out, column);
    out += 'H';
}

// The colour sent for a DAC colour: packed RGB or an xterm palette index.
int32_t terminal_color(const TerminalScreen& ts, const Rgb& c) {
    if (ts.color_mode == ColorMode::TRUECOLOR) return pack(c);
    return nearest_xterm_color(c.r, c.g, c.b);
}

// SGR extended colour: 0xFFAA00 as foreground in truecolor is "38;2;255;170;0", index 145 in
// 256-colour mode is "38;5;145".
void append_color(std::string& out, const TerminalScreen& ts, int32_t color, bool foreground) {
    out += foreground ? "38;" : "48;";
    if (ts.color_mode == ColorMode::TRUECOLOR) {
        out += "2;";
        append_number(out, (color >> 16) & 255);
        out += ';';
        append_number(out, (color >> 8) & 255);
        out += ';';
        append_number(out, color & 255);
    } else {
        out += "5;";
        append_number(out, color);
    }
}

// Sends only the halves that changed, both in one SGR; -1 in pen_fg or pen_bg matches no colour,
// forcing the next cell to set it.
void set_pen(TerminalScreen& ts, std::string& out, int32_t fg, int32_t bg) {
    if (fg == ts.pen_fg && bg == ts.pen_bg) return;
    out += "\x1b[";
    if (fg != ts.pen_fg) {
        append_color(out, ts, fg, true);
        if (bg != ts.pen_bg) out += ';';
    }
    if (bg != ts.pen_bg) append_color(out, ts, bg, false);
    out += 'm';
    ts.pen_fg = fg;
    ts.pen_bg = bg;
}

// Scrolls the terminal's own lines as the PC scrolled its screen, so that what
// the shell left above the program moves with it.
void mirror_scroll(TerminalScreen& ts, EmulatedPc& machine, std::string& out) {
    int top = machine.pending_scroll_top;
    int bottom = machine.pending_scroll_bottom;
    int lines = machine.pending_scroll_lines;
    // Skipped when the whole screen is redrawn anyway, or when the count exceeds the region's
    // height minus one.
    if (lines <= 0 || ts.repaint_all || lines > bottom - top) return;
    // Attributes reset first so the lines scrolled in take the default background; the region is
    // in terminal rows, so with origin_row 5, rows 1 to 25 become "5;29r", and "\x1b[r" restores
    // the full margins afterwards.
    out += "\x1b[0m\x1b[";
    append_number(out, ts.origin_row + top - 1);
    out += ';';
    append_number(out, ts.origin_row + bottom - 1);
    out += "r\x1b[";
    append_number(out, lines);
    out += "S\x1b[r";
    ts.pen_fg = ts.pen_bg = -1;
    // The shadow moves up by the same count so cells that only moved are not drawn again; the rows
    // scrolled in become DIRTY, which the draw switch always redraws.
    ShadowCell* rows = ts.shadow;
    std::memmove(&rows[(top - 1) * SCREEN_COLUMNS], &rows[(top - 1 + lines) * SCREEN_COLUMNS],
                 sizeof(ShadowCell) * SCREEN_COLUMNS * (bottom - top + 1 - lines));
    for (int row = bottom - lines + 1; row <= bottom; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            rows[(row - 1) * SCREEN_COLUMNS + column - 1].state = CellState::DIRTY;
        }
    }
}

} // namespace

void terminal_screen_reset(TerminalScreen& ts, ColorMode mode, int origin_row) {
    ts = TerminalScreen{};
    ts.color_mode = mode;
    ts.origin_row = origin_row;
}

// Picks the closer of the 6x6x6 cube entry (16 + 36r + 6g + b) and the grey ramp entry (232 + k,
// grey 8 + 10k). For (170, 170, 170): cube level 175 gives 145 at distance 75, grey step 16 gives
// 168 at distance 12, so 248.
int nearest_xterm_color(int r, int g, int b) {
    static const int LEVELS[6] = {0, 95, 135, 175, 215, 255};
    auto nearest_level = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; i++) {
            if (std::abs(LEVELS[i] - v) < std::abs(LEVELS[best] - v)) best = i;
        }
        return best;
    };
    auto distance = [&](int r2, int g2, int b2) {
        return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
    };
    int ri = nearest_level(r), gi = nearest_level(g), bi = nearest_level(b);
    int cube = 16 + 36 * ri + 6 * gi + bi;
    int cube_distance = distance(LEVELS[ri], LEVELS[gi], LEVELS[bi]);
    // Rounds (mean - 8) / 10 to the nearest step, then clamps it to the ramp's 24 steps.
    int grey_step = ((r + g + b) / 3 - 8 + 5) / 10;
    grey_step = grey_step < 0 ? 0 : grey_step > 23 ? 23 : grey_step;
    int grey = 8 + 10 * grey_step;
    return distance(grey, grey, grey) < cube_distance ? 232 + grey_step : cube;
}

bool screen_has_blink(const EmulatedPc& machine) {
    // Attributes are the odd bytes; bit 7 marks a blinking cell.
    for (int i = 1; i < SCREEN_BYTES; i += 2) {
        if (machine.screen[i] & 0x80) return true;
    }
    return false;
}

void render_frame(TerminalScreen& ts, EmulatedPc& machine, std::string& out) {
    size_t start = out.size();
    // A DAC change alters colours without touching cell bytes, so every cell must be redrawn.
    if (machine.dac_changed) ts.repaint_all = true;
    mirror_scroll(ts, machine, out);
    // The scroll is consumed here even when mirror_scroll skipped it.
    machine.pending_scroll_lines = 0;

    int32_t colors[16];
    for (int i = 0; i < 16; i++) {
        const uint8_t* entry = &machine.dac[VGA_COLOR_DAC_ENTRY[i] * 3];
        colors[i] =
            terminal_color(ts, Rgb{scale_dac(entry[0]), scale_dac(entry[1]), scale_dac(entry[2])});
    }

    for (int row = 1; row <= SCREEN_ROWS; row++) {
        int next_column = 0; // where the terminal cursor stands after the last glyph
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const uint8_t* cell = &machine.screen[((row - 1) * SCREEN_COLUMNS + column - 1) * 2];
            uint8_t ch = cell[0];
            uint8_t attr = cell[1];
            uint8_t bg = (attr >> 4) & 7;
            // In the off phase of blink the glyph takes its background colour and so disappears;
            // the background has 3 bits because bit 7 is blink.
            uint8_t fg = (attr & 0x80) && !ts.blink_on ? bg : attr & 15;
            ShadowCell& shadow = ts.shadow[(row - 1) * SCREEN_COLUMNS + column - 1];
            bool draw;
            // KNOWN cells redraw on any difference; FOREIGN cells (text the terminal already
            // shows) are kept while the PC cell is a space in attribute 7, unless the screen was
            // replaced; any other state always draws.
            switch (shadow.state) {
                case CellState::KNOWN:
                    draw = ts.repaint_all || shadow.ch != ch || shadow.fg != fg || shadow.bg != bg;
                    break;
                case CellState::FOREIGN:
                    draw = ts.repaint_all || machine.screen_replaced || ch != ' ' || attr != 7;
                    break;
                default: draw = true;
            }
            if (!draw) continue;
            // After a glyph the terminal cursor already stands one column on, so consecutive
            // changed cells need no move.
            if (next_column != column) move_to(out, ts.origin_row + row - 1, column);
            set_pen(ts, out, colors[fg], colors[bg]);
            out += cp437_utf8(ch);
            shadow = ShadowCell{CellState::KNOWN, ch, fg, bg};
            // Never rely on the advance past the last column: the next glyph
            // gets a cursor move of its own.
            next_column = column < SCREEN_COLUMNS ? column + 1 : 0;
        }
    }
    // Cleared only after every row, since each row reads repaint_all and screen_replaced.
    ts.repaint_all = false;
    machine.dac_changed = false;
    machine.screen_replaced = false;

    bool cursor_visible = (machine.cursor_start & CURSOR_OFF_BIT) == 0;
    bool drew = out.size() != start;
    // Both inserts go at the frame's start, the later one in front, so the output begins
    // "\x1b[?2026h\x1b[?25l" and the cursor is hidden before any glyph.
    if (drew && ts.terminal_cursor_shown) {
        out.insert(start, "\x1b[?25l");
        ts.terminal_cursor_shown = false;
    }
    if (drew) out.insert(start, "\x1b[?2026h"); // synchronized update, where supported
    // The cursor is placed after the glyphs, since drawing moved it.
    if (cursor_visible) {
        move_to(out, ts.origin_row + machine.cursor_row - 1, machine.cursor_column);
        if (!ts.terminal_cursor_shown) out += "\x1b[?25h";
        ts.terminal_cursor_shown = true;
    } else if (ts.terminal_cursor_shown) {
        out += "\x1b[?25l";
        ts.terminal_cursor_shown = false;
    }
    if (drew) out += "\x1b[?2026l";
}
