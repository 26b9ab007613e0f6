#include "articles/glyph_writer.h"

#include "platform/pc.h"
#include "screen/console.h"

namespace {

bool is_console_control(uint8_t byte) {
    return byte == 7 || byte == 8 || byte == 10 || byte == 13;
}

} // namespace

void write_glyph(uint8_t byte) {
    if (!is_console_control(byte)) {
        write_char(byte);
        return;
    }
    // A blank takes the cell and moves the cursor on as any character would;
    // then the cell gets the byte itself. Neither the viewer nor the title
    // lists write a window's bottom-right cell, so the blank cannot scroll the
    // cell away first.
    uint8_t* cell = pc_cell(console.window.left + console.cursor_x - 1,
                            console.window.top + console.cursor_y - 1);
    write_char(' ');
    cell[0] = byte;
}

void write_glyphs(std::string_view text) {
    for (char c : text) {
        write_glyph(static_cast<uint8_t>(c));
    }
}
