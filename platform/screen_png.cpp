/*
 * Draws the emulated text screen into an RGB pixel buffer and saves it as a PNG.
 * render_screen_cells turns the 6-bit DAC into 16 eight-bit colours, then paints each 2-byte cell
 * through draw_cell, which copies font rows into the shared ScreenPicture buffer.
 * write_picture_png encodes that buffer with libpng's simplified API, and write_screen_png chains
 * the two over the PC's current screen and DAC.
 */
#include "platform/screen_png.h"

#include "platform/pc.h"
#include "platform/vga_font.h"

#include <cstdio>
#include <png.h>

namespace {

// The VGA repeats a glyph's eighth pixel column into the ninth for the line
// characters, so that horizontal lines and blocks join; other glyphs get a
// background column.
bool extends_ninth_column(uint8_t ch) {
    return ch >= 0xC0 && ch <= 0xDF;
}

// Scales a 6-bit DAC level to 0-255: 63 gives 255, 32 gives 8160/63 truncated to 129, and 0 stays
// 0.
uint8_t dac_to_8bit(uint8_t value) {
    return static_cast<uint8_t>((value & 63) * 255 / 63);
}

struct Rgb {
    uint8_t r, g, b;
};

void draw_cell(ScreenPicture* picture, int column, int row, uint8_t ch, const Rgb& fg,
               const Rgb& bg) {
    for (int y = 0; y < SCREEN_CELL_HEIGHT_PX; y++) {
        uint8_t bits = VGA_FONT[ch][y];
        int py = row * SCREEN_CELL_HEIGHT_PX + y;
        // Start of this cell's pixel row in the buffer, three bytes a pixel: row 1, column 2, y 0
        // is pixel row 16, at offset (16 * 720 + 18) * 3.
        uint8_t* out = &picture->rgb[(static_cast<size_t>(py) * picture->width_px +
                                      column * SCREEN_CELL_WIDTH_PX) *
                                     3];
        for (int x = 0; x < SCREEN_CELL_WIDTH_PX; x++) {
            // Font bits run most significant first, so x 0 reads bit 7, and the column past the
            // glyph copies bit 0.
            bool lit = x < VGA_GLYPH_WIDTH ? (bits >> (7 - x)) & 1
                                           : extends_ninth_column(ch) && (bits & 1);
            const Rgb& c = lit ? fg : bg;
            out[x * 3] = c.r;
            out[x * 3 + 1] = c.g;
            out[x * 3 + 2] = c.b;
        }
    }
}

} // namespace

ScreenPicture render_screen_cells(const uint8_t* cells, int row_count, const uint8_t* dac) {
    Rgb colours[16];
    for (int c = 0; c < 16; c++) {
        const uint8_t* entry = &dac[VGA_COLOR_DAC_ENTRY[c] * 3];
        colours[c] = {dac_to_8bit(entry[0]), dac_to_8bit(entry[1]), dac_to_8bit(entry[2])};
    }
    ScreenPicture picture;
    picture.width_px = SCREEN_COLUMNS * SCREEN_CELL_WIDTH_PX;
    picture.height_px = row_count * SCREEN_CELL_HEIGHT_PX;
    picture.rgb.resize(static_cast<size_t>(picture.width_px) * picture.height_px * 3);
    for (int row = 0; row < row_count; row++) {
        for (int column = 0; column < SCREEN_COLUMNS; column++) {
            const uint8_t* cell = &cells[(row * SCREEN_COLUMNS + column) * 2];
            // Example: attribute 0x9E paints colour 14 on colour 1, with bit 7 dropped by the mask
            // of 7.
            uint8_t attr = cell[1];
            // Bit 7 blinks; the picture shows the phase in which the glyph is lit.
            draw_cell(&picture, column, row, cell[0], colours[attr & 15], colours[(attr >> 4) & 7]);
        }
    }
    return picture;
}

bool write_picture_png(const ScreenPicture& picture, const std::string& path, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width_px);
    image.height = static_cast<png_uint_32>(picture.height_px);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng derive it from the width and the RGB format; a zero return
    // leaves its reason in image.message.
    bool ok = png_image_write_to_stdio(&image, file, 0, picture.rgb.data(), 0, nullptr) != 0;
    if (!ok) *error = std::string("cannot encode ") + path + ": " + image.message;
    // The file is closed whether or not encoding worked; a close failure replaces the message only
    // after a successful encode, so the first failure is the one reported.
    if (std::fclose(file) != 0 && ok) {
        *error = "cannot write " + path;
        ok = false;
    }
    return ok;
}

bool write_screen_png(const std::string& path, std::string* error) {
    return write_picture_png(render_screen_cells(pc.screen, SCREEN_ROWS, pc.dac), path, error);
}
