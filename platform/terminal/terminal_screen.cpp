#include "platform/terminal/terminal_screen.h"

#include "platform/cp437.h"
#include "platform/terminal/terminal_palette.h"
#include "platform/terminal/terminal_sequences.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int CELLS = SCREEN_COLUMNS * SCREEN_ROWS;
// Below this many cells to draw, drawing in screen order is always as short.
constexpr int GROUPING_THRESHOLD = 160;

int scale_dac(uint8_t v) {
    return (v & 63) * 255 / 63;
}

bool is_blank(uint8_t ch) {
    return ch == 0 || ch == ' ';
}

struct Look {
    uint8_t ch;
    int32_t fg;
    int32_t bg;
};

bool same_look(const ShadowCell& shown, const Look& look) {
    if (shown.bg != look.bg) return false;
    if (is_blank(look.ch)) return is_blank(shown.ch);
    return shown.ch == look.ch && shown.fg == look.fg;
}

// What one frame must show, worked out once for both drawing orders.
struct FrameCells {
    Look look[CELLS];
    bool draw[CELLS];
    bool known[CELLS]; // the terminal already shows look (a gap may be redrawn)
    int draw_count = 0;
};

// The bytes of one drawing order, with the pen and cursor they leave.
struct Writer {
    const TerminalScreen& ts;
    const FrameCells& cells;
    std::string out;
    std::vector<int> drawn; // cells to draw, in the order drawn
    std::vector<FrameCut> cuts;
    int32_t pen_fg;
    int32_t pen_bg;
    int row; // terminal coordinates; row 0: unknown
    int column;

    Writer(const TerminalScreen& screen, const FrameCells& frame_cells)
        : ts(screen), cells(frame_cells), pen_fg(screen.pen_fg), pen_bg(screen.pen_bg),
          row(screen.cursor_row), column(screen.cursor_column) {}

    int terminal_row(int index) const { return ts.origin_row + index / SCREEN_COLUMNS; }

    bool pen_fits(const Look& look) const {
        return look.bg == pen_bg && (is_blank(look.ch) || look.fg == pen_fg);
    }

    void set_pen(const Look& look) {
        bool fg = !is_blank(look.ch) && look.fg != pen_fg;
        bool bg = look.bg != pen_bg;
        if (!fg && !bg) return;
        out += "\x1b[";
        if (fg) append_color(look.fg, true);
        if (fg && bg) out += ';';
        if (bg) append_color(look.bg, false);
        out += 'm';
        if (fg) pen_fg = look.fg;
        pen_bg = look.bg;
    }

    void append_color(int32_t color, bool foreground) {
        if (ts.color_mode == ColorMode::PALETTE)
            append_palette_color_parameter(out, color, foreground);
        else
            append_color_parameters(out, ts.color_mode == ColorMode::TRUECOLOR, color, foreground);
    }

    void move_to(int to_row, int to_column) {
        append_move(out, row, column, to_row, to_column);
        row = to_row;
        column = to_column;
    }

    // After a glyph in the last column the terminal waits to wrap; where the
    // cursor then stands differs between terminals, so it is not relied on.
    void advance_to(int next_column) {
        column = next_column;
        if (column > SCREEN_COLUMNS) row = 0;
    }

    // Draws cells [begin, end) of one row, all of which fit the pen, from the
    // cursor standing on begin: blanks by ECH where that is shorter, runs of
    // one glyph by REP where the terminal has it and it is shorter.
    void draw_run(int begin, int end) {
        draw_cells(begin, end);
        for (int k = begin; k < end; k++) {
            if (cells.draw[k]) drawn.push_back(k);
        }
        cuts.push_back(
            FrameCut{out.size(), static_cast<int>(drawn.size()), pen_fg, pen_bg, row, column});
    }

    void draw_cells(int begin, int end) {
        int first_column = begin % SCREEN_COLUMNS + 1;
        for (int k = begin; k < end;) {
            uint8_t ch = cells.look[k].ch;
            int j = k + 1;
            if (is_blank(ch)) {
                while (j < end && is_blank(cells.look[j].ch))
                    j++;
            } else {
                while (j < end && cells.look[j].ch == ch)
                    j++;
            }
            int n = j - k;
            int at = first_column + (k - begin);
            if (is_blank(ch)) {
                // Unless the row ends here, the cursor then has to move on.
                size_t erase = csi_count_length(n);
                if (at + n <= SCREEN_COLUMNS) erase += move_length(row, at, row, at + n);
                if (erase < static_cast<size_t>(n)) {
                    append_csi_count(out, n, 'X'); // the cursor stays
                    if (j < end) move_to(row, at + n);
                } else {
                    out.append(static_cast<size_t>(n), ' ');
                    advance_to(at + n);
                }
            } else {
                std::string_view glyph = cp437_utf8(ch);
                out += glyph;
                // libvterm 0.1.4 leaves the cursor past the edge after a REP
                // that ends one column before the last: such a run writes its
                // last glyph itself.
                int repeats = n - 1, after = 0;
                if (at + n - 1 == SCREEN_COLUMNS - 1 && repeats > 0) {
                    repeats--;
                    after = 1;
                }
                if (ts.use_rep && repeats > 0 &&
                    csi_count_length(repeats) < static_cast<size_t>(repeats) * glyph.size()) {
                    append_csi_count(out, repeats, 'b');
                } else {
                    after += repeats;
                }
                for (int r = 0; r < after; r++)
                    out += glyph;
                advance_to(at + n);
            }
            k = j;
        }
    }
};

// Screen order, row by row. A short gap of unchanged cells that fit the pen
// is drawn again when that is shorter than moving over it, and a run of
// blanks may reach over blanks already shown so that one erase covers both.
void draw_in_screen_order(Writer& w) {
    const FrameCells& cells = w.cells;
    for (int row_start = 0; row_start < CELLS; row_start += SCREEN_COLUMNS) {
        int row_end = row_start + SCREEN_COLUMNS;
        int trow = w.terminal_row(row_start);
        for (int i = row_start; i < row_end;) {
            if (!cells.draw[i]) {
                i++;
                continue;
            }
            int column = i - row_start + 1;
            if (w.row == trow && w.column < column) {
                int gap = row_start + w.column - 1;
                size_t bytes = 0;
                bool fits = true;
                for (int k = gap; k < i && fits; k++) {
                    fits = cells.known[k] && w.pen_fits(cells.look[k]);
                    bytes += cp437_utf8(cells.look[k].ch).size();
                }
                if (fits && bytes < move_length(w.row, w.column, trow, column)) w.draw_run(gap, i);
            }
            w.move_to(trow, column);
            w.set_pen(cells.look[i]);
            int end = i + 1;
            while (end < row_end && w.pen_fits(cells.look[end]) &&
                   (cells.draw[end] || (cells.known[end] && is_blank(cells.look[end].ch)))) {
                end++;
            }
            while (!cells.draw[end - 1])
                end--;
            w.draw_run(i, end);
            i = end;
        }
    }
}

// Colour by colour: each pair of colours is set once and its cells are
// visited with cursor moves. Shorter when neighbouring cells seldom share
// colours, as after a palette change on busy ANSI art.
void draw_by_color(Writer& w) {
    const FrameCells& cells = w.cells;
    // Background-major, blanks first in each background: they need no
    // foreground, so they keep the one already set.
    static int order[CELLS];
    int count = 0;
    for (int i = 0; i < CELLS; i++) {
        if (cells.draw[i]) order[count++] = i;
    }
    auto key_of = [&](int i) {
        const Look& look = cells.look[i];
        return std::pair<int64_t, int64_t>(look.bg, is_blank(look.ch) ? -1 : look.fg);
    };
    std::stable_sort(order, order + count, [&](int a, int b) { return key_of(a) < key_of(b); });
    for (int k = 0; k < count;) {
        int i = order[k];
        w.set_pen(cells.look[i]);
        int j = k + 1;
        // Neighbours in the same row and colours go as one run.
        while (j < count && order[j] == order[j - 1] + 1 && order[j] % SCREEN_COLUMNS != 0 &&
               w.pen_fits(cells.look[order[j]]))
            j++;
        w.move_to(w.terminal_row(i), i % SCREEN_COLUMNS + 1);
        w.draw_run(i, order[j - 1] + 1);
        k = j;
    }
}

// Scrolls the terminal's own lines as the PC scrolled its screen, so that what
// the shell left above the program moves with it.
void mirror_scroll(TerminalScreen& ts, EmulatedPc& machine, std::string& out) {
    int top = machine.pending_scroll_top;
    int bottom = machine.pending_scroll_bottom;
    int lines = machine.pending_scroll_lines;
    if (lines <= 0 || ts.repaint_all || lines > bottom - top) return;
    out += "\x1b[0m\x1b[";
    append_number(out, ts.origin_row + top - 1);
    out += ';';
    append_number(out, ts.origin_row + bottom - 1);
    out += "r\x1b[";
    append_number(out, lines);
    out += "S\x1b[r";
    terminal_screen_forget_pen(ts);
    ShadowCell* rows = ts.shadow;
    std::memmove(&rows[(top - 1) * SCREEN_COLUMNS], &rows[(top - 1 + lines) * SCREEN_COLUMNS],
                 sizeof(ShadowCell) * SCREEN_COLUMNS * (bottom - top + 1 - lines));
    for (int row = bottom - lines + 1; row <= bottom; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            rows[(row - 1) * SCREEN_COLUMNS + column - 1].state = CellState::DIRTY;
        }
    }
}

int32_t vga_rgb(const EmulatedPc& machine, int vga_color) {
    const uint8_t* entry = &machine.dac[VGA_COLOR_DAC_ENTRY[vga_color] * 3];
    return (scale_dac(entry[0]) << 16) | (scale_dac(entry[1]) << 8) | scale_dac(entry[2]);
}

// Sets the terminal's entries whose colour differs from the DAC's.
void sync_palette(TerminalScreen& ts, const EmulatedPc& machine, std::string& out) {
    if (ts.color_mode != ColorMode::PALETTE) return;
    for (int i = 0; i < 16; i++) {
        int entry = ansi_color_of_vga(i);
        int32_t rgb = vga_rgb(machine, i);
        if (ts.palette_shown[entry] == rgb) continue;
        append_palette_set(out, entry, rgb);
        ts.palette_shown[entry] = rgb;
    }
}

void find_cells_to_draw(TerminalScreen& ts, const EmulatedPc& machine, FrameCells& cells) {
    int32_t colors[16];
    for (int i = 0; i < 16; i++) {
        int32_t rgb = vga_rgb(machine, i);
        switch (ts.color_mode) {
            case ColorMode::TRUECOLOR: colors[i] = rgb; break;
            case ColorMode::XTERM_256:
                colors[i] = nearest_xterm_color(rgb >> 16, (rgb >> 8) & 255, rgb & 255);
                break;
            case ColorMode::PALETTE: colors[i] = ansi_color_of_vga(i); break;
        }
    }
    cells.draw_count = 0;
    for (int i = 0; i < CELLS; i++) {
        uint8_t ch = machine.screen[i * 2];
        uint8_t attr = machine.screen[i * 2 + 1];
        int bg = (attr >> 4) & 7;
        int fg = (attr & 0x80) && !ts.blink_on ? bg : attr & 15;
        Look look{ch, colors[fg], colors[bg]};
        const ShadowCell& shadow = ts.shadow[i];
        bool draw = ts.repaint_all;
        if (shadow.state == CellState::KNOWN)
            draw = draw || !same_look(shadow, look);
        else if (shadow.state == CellState::FOREIGN)
            draw = draw || machine.screen_replaced || ch != ' ' || attr != 7;
        else
            draw = true;
        cells.look[i] = look;
        cells.draw[i] = draw;
        cells.known[i] = !draw && shadow.state == CellState::KNOWN;
        cells.draw_count += draw;
    }
}

constexpr std::string_view BEGIN_SYNCHRONIZED_UPDATE = "\x1b[?2026h"; // where supported
constexpr std::string_view END_SYNCHRONIZED_UPDATE = "\x1b[?2026l";
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";

// What the frame's cells rely on, so never cut: the PC's scroll mirrored and
// the terminal's colours set.
std::string frame_prefix(TerminalScreen& ts, EmulatedPc& machine) {
    std::string prefix;
    mirror_scroll(ts, machine, prefix);
    machine.pending_scroll_lines = 0;
    sync_palette(ts, machine, prefix);
    return prefix;
}

// Draws in screen order and, where many cells change, by colour too; the
// shorter drawing is chosen.
Writer& shorter_drawing(Writer& in_order, Writer& by_color) {
    draw_in_screen_order(in_order);
    if (in_order.cells.draw_count < GROUPING_THRESHOLD) return in_order;
    draw_by_color(by_color);
    return by_color.out.size() < in_order.out.size() ? by_color : in_order;
}

// The terminal will show every cell drawn; the PC's changes are taken.
void update_shadow(TerminalScreen& ts, EmulatedPc& machine, const FrameCells& cells) {
    for (int i = 0; i < CELLS; i++) {
        if (cells.draw[i])
            ts.shadow[i] =
                ShadowCell{CellState::KNOWN, cells.look[i].ch, cells.look[i].fg, cells.look[i].bg};
    }
    ts.repaint_all = false;
    machine.dac_changed = false;
    machine.screen_replaced = false;
}

// A frame that draws shows at once where the terminal can, and without the
// cursor running over it.
void begin_update(TerminalScreen& ts, std::string& out) {
    out += BEGIN_SYNCHRONIZED_UPDATE;
    if (ts.terminal_cursor_shown) out += HIDE_CURSOR;
    ts.terminal_cursor_shown = false;
}

// The chosen drawing goes out at frame offset cells_start; the pen and cursor
// it leaves become the terminal's.
void append_drawing(TerminalScreen& ts, Writer& chosen, size_t cells_start, bool drew,
                    std::string& out) {
    out += chosen.out;
    if (drew) { // an empty frame leaves the last one's places to cut
        ts.drawn_order = std::move(chosen.drawn);
        ts.cuts = std::move(chosen.cuts);
        for (FrameCut& cut : ts.cuts)
            cut.offset += cells_start;
    }
    ts.pen_fg = chosen.pen_fg;
    ts.pen_bg = chosen.pen_bg;
    ts.cursor_row = chosen.row;
    ts.cursor_column = chosen.column;
}

// The terminal's cursor where the PC's stands, or hidden as the PC's is.
void place_cursor(TerminalScreen& ts, const EmulatedPc& machine, std::string& out) {
    bool cursor_visible = (machine.cursor_start & CURSOR_OFF_BIT) == 0;
    if (cursor_visible) {
        int row = ts.origin_row + machine.cursor_row - 1;
        append_move(out, ts.cursor_row, ts.cursor_column, row, machine.cursor_column);
        ts.cursor_row = row;
        ts.cursor_column = machine.cursor_column;
        if (!ts.terminal_cursor_shown) out += SHOW_CURSOR;
        ts.terminal_cursor_shown = true;
    } else if (ts.terminal_cursor_shown) {
        out += HIDE_CURSOR;
        ts.terminal_cursor_shown = false;
    }
}

} // namespace

void terminal_screen_reset(TerminalScreen& ts, ColorMode mode, int origin_row) {
    ts = TerminalScreen{};
    ts.color_mode = mode;
    ts.origin_row = origin_row;
    terminal_screen_forget_palette(ts);
}

void terminal_screen_forget_pen(TerminalScreen& ts) {
    ts.pen_fg = ts.pen_bg = -1;
    ts.cursor_row = ts.cursor_column = 0;
}

void terminal_screen_forget_palette(TerminalScreen& ts) {
    std::fill(std::begin(ts.palette_shown), std::end(ts.palette_shown), -1);
}

void terminal_screen_set_color_mode(TerminalScreen& ts, ColorMode mode) {
    if (ts.color_mode == mode) return;
    ts.color_mode = mode;
    terminal_screen_forget_pen(ts);
    terminal_screen_forget_palette(ts);
    // Not a repaint: that would draw over what the shell left.
    for (ShadowCell& cell : ts.shadow) {
        if (cell.state == CellState::KNOWN) cell.state = CellState::DIRTY;
    }
}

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
    int grey_step = ((r + g + b) / 3 - 8 + 5) / 10;
    grey_step = grey_step < 0 ? 0 : grey_step > 23 ? 23 : grey_step;
    int grey = 8 + 10 * grey_step;
    return distance(grey, grey, grey) < cube_distance ? 232 + grey_step : cube;
}

bool screen_has_blink(const EmulatedPc& machine) {
    for (int i = 1; i < SCREEN_BYTES; i += 2) {
        if (machine.screen[i] & 0x80) return true;
    }
    return false;
}

void render_frame(TerminalScreen& ts, EmulatedPc& machine, std::string& out) {
    std::string prefix = frame_prefix(ts, machine);
    static FrameCells cells;
    find_cells_to_draw(ts, machine, cells);
    Writer in_order(ts, cells);
    Writer by_color(ts, cells);
    Writer& chosen = shorter_drawing(in_order, by_color);
    update_shadow(ts, machine, cells);

    size_t start = out.size();
    bool drew = !prefix.empty() || !chosen.out.empty();
    if (drew) begin_update(ts, out);
    out += prefix;
    append_drawing(ts, chosen, out.size() - start, drew, out);
    place_cursor(ts, machine, out);
    if (drew) out += END_SYNCHRONIZED_UPDATE;
    // A frame of a cursor move alone ends the outbox now: nothing to cut.
    if (!drew && out.size() != start) {
        ts.drawn_order.clear();
        ts.cuts.clear();
    }
}

size_t cut_last_frame(TerminalScreen& ts, size_t sent, size_t frame_length) {
    size_t k = 0;
    while (k < ts.cuts.size() && ts.cuts[k].offset < sent)
        k++;
    // Nothing to gain when every cell is on its way already.
    if (k >= ts.cuts.size() || ts.cuts[k].cells == static_cast<int>(ts.drawn_order.size()))
        return frame_length;
    const FrameCut& cut = ts.cuts[k];
    for (size_t i = static_cast<size_t>(cut.cells); i < ts.drawn_order.size(); i++)
        ts.shadow[ts.drawn_order[i]].state = CellState::DIRTY;
    ts.drawn_order.resize(static_cast<size_t>(cut.cells));
    ts.pen_fg = cut.pen_fg;
    ts.pen_bg = cut.pen_bg;
    ts.cursor_row = cut.cursor_row;
    ts.cursor_column = cut.cursor_column;
    ts.terminal_cursor_shown = false; // every frame that draws hides it first
    size_t keep = cut.offset;
    ts.cuts.resize(k + 1);
    return keep;
}
