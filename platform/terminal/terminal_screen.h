// Draws the emulated screen on a real terminal: code page 437 glyphs as UTF-8,
// colours from the DAC, only the cells whose look changed, in as few bytes as
// the terminal's own sequences allow. Pure: it turns the PC's state into the
// bytes of one frame.
#pragma once

#include "platform/pc.h"

#include <cstdint>
#include <string>
#include <vector>

// PALETTE: cells name the terminal's own 16 colours, whose entries the
// frames set to the DAC's colours.
enum class ColorMode : uint8_t { TRUECOLOR, XTERM_256, PALETTE };

enum class CellState : uint8_t {
    FOREIGN, // still shows what the shell left; taken for a blank in attribute 7
    KNOWN,   // shows ch in fg on bg
    DIRTY,   // unknown: must be drawn
};

// One cell as the terminal shows it. Colours are terminal colours (packed RGB,
// a 256-colour index or one of the 16 entries), so a palette change redraws
// only the cells whose colour really changed. A blank shows no foreground:
// its fg does not count.
struct ShadowCell {
    CellState state = CellState::FOREIGN;
    uint8_t ch = 0;
    int32_t fg = 0;
    int32_t bg = 0;
};

// A place in the last frame where the terminal may be left: after a whole run
// of cells, never inside a sequence or a character.
struct FrameCut {
    size_t offset; // bytes of the frame up to here
    int cells;     // cells of drawn_order drawn by then
    int32_t pen_fg, pen_bg;
    int cursor_row, cursor_column;
};

struct TerminalScreen {
    ShadowCell shadow[SCREEN_COLUMNS * SCREEN_ROWS];
    int origin_row = 1; // terminal row (from 1) of the emulated screen's first row
    ColorMode color_mode = ColorMode::TRUECOLOR;
    bool use_rep = false; // the terminal repeats the last glyph by REP, UTF-8 ones too
    bool repaint_all = false;
    bool blink_on = true; // blinking cells show their foreground
    bool terminal_cursor_shown = true;
    int32_t pen_fg = -1; // last colours sent; -1 unknown
    int32_t pen_bg = -1;
    int32_t palette_shown[16] = {}; // RGB of the terminal's entries (PALETTE); -1 unknown
    int cursor_row = 0;             // terminal cursor as the last frame left it; 0 unknown
    int cursor_column = 0;
    // The last frame's cells in the order drawn, and where it may be cut.
    std::vector<int> drawn_order;
    std::vector<FrameCut> cuts;
};

// Starts with every cell foreign: the terminal keeps what it showed until the
// program draws over it.
void terminal_screen_reset(TerminalScreen& ts, ColorMode mode, int origin_row);

// After something else wrote to the terminal: its colours and cursor are no
// longer known.
void terminal_screen_forget_pen(TerminalScreen& ts);

// After something else may have set the terminal's 16 colours.
void terminal_screen_forget_palette(TerminalScreen& ts);

// Draws from now on in another colour mode: the program's cells are drawn
// again by the next frame, what the shell left stays.
void terminal_screen_set_color_mode(TerminalScreen& ts, ColorMode mode);

// Appends the bytes that bring the terminal up to date with pc; clears the
// PC's change flags.
void render_frame(TerminalScreen& ts, EmulatedPc& machine, std::string& out);

// The terminal has taken only the first `sent` bytes of the last frame and
// the rest need not follow: the frame is cut at the first place at or after
// sent, and the cells it did not reach are drawn again by the next frame.
// Returns the bytes of the frame to keep, or the whole frame's length when
// only its last run or its ending is left.
size_t cut_last_frame(TerminalScreen& ts, size_t sent, size_t frame_length);

// True when a cell on the screen blinks, so that the frontend keeps time for it.
bool screen_has_blink(const EmulatedPc& machine);

// The xterm 256-colour index nearest to an RGB colour.
int nearest_xterm_color(int r, int g, int b);
