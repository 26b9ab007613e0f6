/*
 * Turns the 80x25 cell array into UTF-8 text, glyph by glyph through cp437_utf8, dropping blanks
 * at row ends and the rows after the last one with text unless the form asks for whole rows.
 */
#include "platform/screen_text.h"

#include "platform/cp437.h"
#include "platform/pc.h"

#include <string_view>

namespace {

std::string_view glyph_of(uint8_t ch, const ScreenTextForm& form) {
    bool picture = ch == 0xFF || (ch >= 0xB0 && ch <= 0xDF);
    return form.pictures_as_blanks && picture ? std::string_view(" ") : cp437_utf8(ch);
}

} // namespace

std::string screen_text(const uint8_t* screen, const ScreenTextForm& form) {
    std::string text;
    size_t end = 0; // after the last row kept
    for (int row = 0; row < SCREEN_ROWS; row++) {
        if (row > 0) text += form.line_end;
        size_t line_start = text.size();
        size_t kept = line_start; // after the row's last cell kept
        for (int column = 0; column < SCREEN_COLUMNS; column++) {
            std::string_view glyph = glyph_of(screen[(row * SCREEN_COLUMNS + column) * 2], form);
            text += glyph;
            // Blanks move kept only when whole rows are wanted, so "AB" and 78 spaces shrinks back
            // to "AB"; pictures turned into blanks are trimmed the same way.
            if (form.whole_rows || glyph != " ") kept = text.size();
        }
        text.resize(kept);
        if (form.whole_rows || kept != line_start) end = text.size();
    }
    text.resize(end);
    if (end != 0 && form.end_last_line) text += form.line_end;
    return text;
}

std::string screen_plain_text() {
    return screen_text(pc.screen, ScreenTextForm{});
}
