/*
 * Draws a text screen into packed RGB pixels the way the VGA shows it: 16 attribute colours taken
 * from the DAC, each cell a VGA_FONT glyph widened to VGA_CELL_WIDTH_PX columns, blinking cells
 * blank in their off phase, then the cursor as a bar in its cell's foreground. vga_text_of_pc
 * refers to the emulated PC's screen and DAC, so its result reflects them as they are when drawn.
 * Blink phases come from elapsed milliseconds counted in VGA frames.
 */
#include "platform/vga/vga_raster.h"

#include "platform/vga/vga_font.h"

namespace {

// The VGA repeats a glyph's eighth pixel column into the ninth for the line
// characters, so that horizontal lines and blocks join; other glyphs get a
// background column.
bool extends_ninth_column(uint8_t ch) {
    // The line-drawing range 0xC0 to 0xDF.
    return ch >= 0xC0 && ch <= 0xDF;
}

// 6-bit DAC values to 8 bits: 63 is 255 and 42 is 170 (a plain shift gives 168).
uint8_t dac_to_8bit(uint8_t value) {
    return static_cast<uint8_t>((value & 63) * 255 / 63);
}

struct Rgb {
    uint8_t r, g, b;
};

void put(uint8_t* out, const Rgb& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

// One cell's nine-pixel rows; bit 8 is the leftmost pixel.
void draw_cell(const VgaText& text, uint8_t* out, int column, int row, const Rgb* colours,
               VgaBlink blink) {
    const uint8_t* cell = &text.cells[(row * SCREEN_COLUMNS + column) * 2];
    uint8_t ch = cell[0];
    uint8_t attr = cell[1];
    const Rgb& fg = colours[attr & 15];
    // Background takes three bits; bit 7 is the blink flag.
    const Rgb& bg = colours[(attr >> 4) & 7];
    bool glyph_shown = (attr & 0x80) == 0 || blink.characters_lit;
    const size_t row_stride = static_cast<size_t>(VGA_SCREEN_WIDTH_PX) * 3;
    uint8_t* cell_out = out + static_cast<size_t>(row) * VGA_CELL_HEIGHT_PX * row_stride +
                        static_cast<size_t>(column) * VGA_CELL_WIDTH_PX * 3;
    for (int y = 0; y < VGA_CELL_HEIGHT_PX; y++) {
        unsigned bits = glyph_shown ? VGA_FONT[ch][y] : 0;
        // The glyph moves up one bit so bit 8 is the leftmost pixel and bit 0 the ninth column: a
        // row of 0xFF becomes 0x1FF for 0xC4 but 0x1FE for 'A'.
        unsigned nine = bits << 1 | (extends_ninth_column(ch) ? (bits & 1) : 0);
        uint8_t* p = cell_out + static_cast<size_t>(y) * row_stride;
        for (int x = 0; x < VGA_CELL_WIDTH_PX; x++, p += 3)
            put(p, (nine >> (8 - x)) & 1 ? fg : bg);
    }
}

void draw_cursor(const VgaText& text, uint8_t* out, const Rgb* colours) {
    int column = text.cursor_column - 1;
    int row = text.cursor_row - 1;
    if (column < 0 || column >= SCREEN_COLUMNS || row < 0 || row >= text.row_count) return;
    const Rgb& fg = colours[text.cells[(row * SCREEN_COLUMNS + column) * 2 + 1] & 15];
    // The start scan line is the register's low five bits; the end is clipped to the cell's last
    // row.
    int first = text.cursor_start & 0x1F;
    int last = VGA_CURSOR_END_SCAN_LINE < VGA_CELL_HEIGHT_PX ? VGA_CURSOR_END_SCAN_LINE
                                                             : VGA_CELL_HEIGHT_PX - 1;
    const size_t row_stride = static_cast<size_t>(VGA_SCREEN_WIDTH_PX) * 3;
    // A start below the end shows no cursor on the VGA.
    for (int y = first; y <= last; y++) {
        uint8_t* p = out + (static_cast<size_t>(row) * VGA_CELL_HEIGHT_PX + y) * row_stride +
                     static_cast<size_t>(column) * VGA_CELL_WIDTH_PX * 3;
        for (int x = 0; x < VGA_CELL_WIDTH_PX; x++, p += 3)
            put(p, fg);
    }
}

} // namespace

VgaBlink vga_blink_at_ms(uint64_t ms) {
    // Elapsed time in VGA frames; each phase is lit in even periods of its frame count.
    uint64_t frame = ms * VGA_FRAMES_PER_SECOND / 1000;
    return {(frame / VGA_CHARACTER_BLINK_FRAMES) % 2 == 0,
            (frame / VGA_CURSOR_BLINK_FRAMES) % 2 == 0};
}

uint64_t vga_next_blink_change_ms(uint64_t ms) {
    // The cursor's phase is the shorter one, and every character change falls on one of its.
    uint64_t frame = ms * VGA_FRAMES_PER_SECOND / 1000;
    // The first frame of the next cursor period.
    uint64_t next_frame = (frame / VGA_CURSOR_BLINK_FRAMES + 1) * VGA_CURSOR_BLINK_FRAMES;
    // Rounds up, so at the returned millisecond the frame count has reached next_frame rather than
    // falling one short.
    return (next_frame * 1000 + VGA_FRAMES_PER_SECOND - 1) / VGA_FRAMES_PER_SECOND;
}

VgaText vga_text_of_pc() {
    VgaText text;
    text.cells = pc.screen;
    text.row_count = SCREEN_ROWS;
    text.dac = pc.dac;
    text.cursor_start = pc.cursor_start;
    text.cursor_column = pc.cursor_column;
    text.cursor_row = pc.cursor_row;
    return text;
}

void vga_raster_draw(const VgaText& text, VgaBlink blink, uint8_t* out) {
    Rgb colours[16];
    for (int c = 0; c < 16; c++) {
        const uint8_t* entry = &text.dac[VGA_COLOR_DAC_ENTRY[c] * 3];
        colours[c] = {dac_to_8bit(entry[0]), dac_to_8bit(entry[1]), dac_to_8bit(entry[2])};
    }
    for (int row = 0; row < text.row_count; row++) {
        for (int column = 0; column < SCREEN_COLUMNS; column++)
            draw_cell(text, out, column, row, colours, blink);
    }
    // Drawn last, over the glyph, and only when the register enables it and its phase is lit.
    if ((text.cursor_start & CURSOR_OFF_BIT) == 0 && blink.cursor_lit)
        draw_cursor(text, out, colours);
}

ScreenPicture vga_raster(const VgaText& text, VgaBlink blink) {
    ScreenPicture picture;
    picture.width_px = VGA_SCREEN_WIDTH_PX;
    picture.height_px = text.row_count * VGA_CELL_HEIGHT_PX;
    // Sized by vga_raster_bytes for the row count, which vga_raster_draw fills entirely.
    picture.rgb.resize(vga_raster_bytes(text.row_count));
    vga_raster_draw(text, blink, picture.rgb.data());
    return picture;
}
