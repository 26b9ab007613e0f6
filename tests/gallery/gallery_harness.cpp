/*
 * Test helpers that reset the emulated machine and gallery, feed byte strings to the interpreter
 * from memory, read canvas cells back, and build picture file records.
 */
#include "tests/gallery/gallery_harness.h"

#include "screen/console.h"
#include "tests/support/test_support.h"

void reset_gallery(std::string_view keys) {
    reset_machine(keys);
    init_gallery();
    // Set after init_gallery so that the starting colour does not depend on what reset_machine
    // leaves in the console.
    console.text_attr = 7;
}

void draw(std::string_view bytes) {
    // The body ends at the string's size, so a test can stop it mid-sequence without any end mark.
    draw_body_from_memory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

uint8_t canvas_char(int column, int row) {
    return canvas_cell(column, row)[0];
}

uint8_t canvas_attr(int column, int row) {
    return canvas_cell(column, row)[1];
}

std::string canvas_text(int row, int to_column) {
    std::string text;
    for (int column = 1; column <= to_column; column++) {
        uint8_t ch = canvas_char(column, row);
        text += ch == 0 ? '.' : static_cast<char>(ch);
    }
    return text;
}

std::string picture_record(std::string_view title, std::string_view artist, std::string_view body) {
    // The title and artist lines each open with their own marker byte, and the ---- line separates
    // this header from the body.
    std::string out = "\x9F";
    out += title;
    out += "\r\n\xA0";
    out += artist;
    out += "\r\n----\r\n";
    out += body;
    return out;
}

std::string numbered_rows_body(int rows) {
    std::string body = "\x1B[1;1H";
    for (int r = 1; r <= rows; r++)
        body += "row " + std::to_string(r) + "\r\n";
    // The 0xA1 end mark closes the body; the CR LF after it lies outside the body and is never
    // drawn.
    return body + "\xA1\r\n";
}
