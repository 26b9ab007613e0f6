// Stand-in images holding only the cells other parts rely on, until the art
// sources replace them.
#include "screen/builtin_screens.h"

#include <array>
#include <cstddef>

namespace {

template <std::size_t N> using Image = std::array<uint8_t, N>;

// Fills every cell, two bytes each, with a space in attr; the glyph-attribute pairs start at byte
// 0.
template <std::size_t N> constexpr Image<N> blank(uint8_t attr) {
    Image<N> image{};
    for (std::size_t i = 0; i < N; i += 2) {
        image[i] = ' ';
        image[i + 1] = attr;
    }
    return image;
}

template <std::size_t N>
constexpr void put(Image<N>& image, int column, int row, const char* text, uint8_t attr) {
    for (int i = 0; text[i] != '\0'; i++) {
        // Columns and rows count from 1 on an 80-column grid. Column 59, row 12 lands at byte (11
        // * 80 + 58) * 2 = 1876, and each later character goes two bytes on, running into the next
        // row past column 80.
        int at = ((row - 1) * 80 + column - 1 + i) * 2;
        image[at] = static_cast<uint8_t>(text[i]);
        image[at + 1] = attr;
    }
}

constexpr Image<4000> make_main_menu() {
    Image<4000> image = blank<4000>(0x07);
    put(image, 59, 12, "in", 15);
    put(image, 61, 12, "\xDD", 1);
    put(image, 62, 12, " ", 7);
    put(image, 63, 12, "troduction", 15);
    put(image, 59, 14, "   articles   ", 8);
    put(image, 60, 16, "art gallery", 8);
    put(image, 64, 18, "quit", 8);
    for (int c = 1; c <= 80; c++)
        put(image, c, 25, "\xDC", 8);
    return image;
}

constexpr Image<4000> make_tune_menu() {
    Image<4000> image = blank<4000>(0x07);
    const char* line = "select a k-spammy tune to read the mag by.";
    for (int i = 0; line[i] != '\0'; i++) {
        // Each character is put alone so its attribute can alternate: 1 at even positions, 9 at
        // odd ones.
        char s[2] = {line[i], 0};
        put(image, 21 + i, 16, s, static_cast<uint8_t>(i % 2 ? 9 : 1));
    }
    put(image, 28, 17, "\x18/\x19 move bar, enter selects", 7);
    return image;
}

constexpr Image<940> make_header() {
    Image<940> image = blank<940>(0x0F);
    // 940 bytes are 470 cells: five full rows of 80 plus 70 cells of a sixth row. Rows 1 to 5 fit
    // whole, and the sixth row's 70 cells stay blank.
    for (int row = 1; row <= 4; row++) {
        put(image, 61, row, "\xB3", 8);
        put(image, 63, row, row == 1 ? "i" : row == 2 ? "n" : row == 3 ? "f" : "o", 0x0F);
    }
    put(image, 66, 1, "Line --/--", 0x0F);
    put(image, 66, 3, "1234567BAR", 0x0F);
    put(image, 66, 4, "percentage", 0x0F);
    for (int c = 1; c <= 80; c++)
        put(image, c, 5, "\xC4", c % 2 ? 7 : 8);
    return image;
}

} // namespace

// 2080 bytes are 1040 cells, exactly thirteen full rows.
const Image<TITLE_IMAGE_BYTES> TitleImage = blank<TITLE_IMAGE_BYTES>(0x0F);
const Image<FULL_SCREEN_IMAGE_BYTES> MainMenuImage = make_main_menu();
const Image<FULL_SCREEN_IMAGE_BYTES> TuneMenuImage = make_tune_menu();
const Image<FULL_SCREEN_IMAGE_BYTES> ClosingImage = blank<FULL_SCREEN_IMAGE_BYTES>(0x0F);
const Image<VIEWER_HEADER_BYTES> ViewerHeaderStrip = make_header();
