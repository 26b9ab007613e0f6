/*
 * Lets a presenter skip drawing: vga_drawn_remember copies the screen bytes, DAC, cursor register
 * and blink phases it drew, and vga_drawn_same compares the next state against that copy.
 * vga_visible_blink pins phases nothing shows to lit.
 */
#include "platform/vga/vga_changes.h"

#include <cstring>

bool vga_cursor_shown(const VgaText& text) {
    return (text.cursor_start & CURSOR_OFF_BIT) == 0 && text.cursor_column >= 1 &&
           text.cursor_column <= SCREEN_COLUMNS && text.cursor_row >= 1 &&
           text.cursor_row <= text.row_count;
}

bool vga_text_blinks(const VgaText& text) {
    size_t bytes = static_cast<size_t>(text.row_count) * SCREEN_COLUMNS * 2;
    for (size_t i = 1; i < bytes; i += 2) {
        if (text.cells[i] & 0x80) return true;
    }
    return false;
}

VgaBlink vga_visible_blink(const VgaText& text, uint64_t ms) {
    VgaBlink blink = vga_blink_at_ms(ms);
    if (!vga_text_blinks(text)) blink.characters_lit = true;
    if (!vga_cursor_shown(text)) blink.cursor_lit = true;
    return blink;
}

int64_t vga_next_visible_change_ms(const VgaText& text, uint64_t ms) {
    if (!vga_text_blinks(text) && !vga_cursor_shown(text)) return -1;
    // The next cursor-phase boundary, even if the picture shows only one of the two blinks.
    return static_cast<int64_t>(vga_next_blink_change_ms(ms));
}

bool vga_drawn_same(const VgaDrawn& drawn, const VgaText& text, VgaBlink blink) {
    // Only full-height text can match; vga_drawn_remember marks any shorter text invalid, so it is
    // always drawn again.
    return drawn.valid && text.row_count == SCREEN_ROWS &&
           std::memcmp(drawn.cells, text.cells, SCREEN_BYTES) == 0 &&
           std::memcmp(drawn.dac, text.dac, DAC_BYTES) == 0 &&
           drawn.cursor_start == text.cursor_start && drawn.cursor_column == text.cursor_column &&
           drawn.cursor_row == text.cursor_row &&
           drawn.blink.characters_lit == blink.characters_lit &&
           drawn.blink.cursor_lit == blink.cursor_lit;
}

void vga_drawn_remember(VgaDrawn* drawn, const VgaText& text, VgaBlink blink) {
    drawn->valid = text.row_count == SCREEN_ROWS;
    std::memcpy(drawn->cells, text.cells, SCREEN_BYTES);
    std::memcpy(drawn->dac, text.dac, DAC_BYTES);
    drawn->cursor_start = text.cursor_start;
    drawn->cursor_column = text.cursor_column;
    drawn->cursor_row = text.cursor_row;
    drawn->blink = blink;
}
