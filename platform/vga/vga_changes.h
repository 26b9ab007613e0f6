// For the presenters of the VGA raster (window, page): whether the picture
// of the screen has changed since they last drew it, and when it changes by
// itself (a blink phase that shows). Nothing is drawn while nothing changes.
#pragma once

#include "platform/vga/vga_raster.h"

#include <cstdint>

// The cursor's register lets it show and it stands on a cell of text.
bool vga_cursor_shown(const VgaText& text);
// A cell has attribute bit 7: the picture changes with the characters' phase.
bool vga_text_blinks(const VgaText& text);
// The blink phases at ms as the picture of text shows them: a blink that
// nothing shows counts as lit, so that it never changes the picture.
VgaBlink vga_visible_blink(const VgaText& text, uint64_t ms);
// The first millisecond after ms at which the picture of text changes by
// itself; -1 when nothing on it blinks.
int64_t vga_next_visible_change_ms(const VgaText& text, uint64_t ms);

// What a presenter last drew of the 25-row screen.
struct VgaDrawn {
    bool valid = false;
    uint8_t cells[SCREEN_BYTES] = {};
    uint8_t dac[DAC_BYTES] = {};
    uint8_t cursor_start = 0;
    int cursor_column = 0;
    int cursor_row = 0;
    VgaBlink blink;
};

// The picture of text with blink equals what was drawn.
bool vga_drawn_same(const VgaDrawn& drawn, const VgaText& text, VgaBlink blink);
void vga_drawn_remember(VgaDrawn* drawn, const VgaText& text, VgaBlink blink);
