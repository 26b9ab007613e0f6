#include "gallery/ansi_canvas.h"

#include "articles/data_file.h"
#include "platform/dos.h"
#include "screen/console.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

AnsiCanvas canvas;
AnsiInterpreter interpreter;

namespace {

constexpr uint8_t LINE_FEED = 10;
constexpr uint8_t CARRIAGE_RETURN = 13;

// Rows 1-399 hold the picture; the cursor may run further down, but nothing
// below the canvas is stored.
bool row_on_canvas(int row) {
    return row >= 1 && row < CANVAS_ROWS;
}

} // namespace

void init_gallery() {
    if (canvas.cells == nullptr) {
        canvas.cells = static_cast<uint8_t*>(std::malloc(CANVAS_BYTES));
        if (canvas.cells == nullptr) fatal_runtime_error(DOS_HEAP_OVERFLOW);
    }
    std::memset(canvas.cells, 0, CANVAS_BYTES);
    interpreter = AnsiInterpreter{};
}

uint8_t read_picture_byte() {
    assert(interpreter.input != nullptr);
    uint8_t b = read_data_byte(interpreter.input);
    // The reader gives 0x1A past the end; a stored 0x1A is an ordinary byte.
    if (b == DATA_END_BYTE && std::feof(interpreter.input)) interpreter.input_ended = true;
    return b;
}

void place_cursor(int16_t column, int16_t row) {
    // The console takes the position as bytes and ignores one off its window.
    move_cursor(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    if (column < 1 || column > CANVAS_COLUMNS) column = 1;
    if (row < 1) row = 1;
    interpreter.column = column;
    interpreter.row = row;
}

void draw_byte(uint8_t b) {
    AnsiInterpreter& in = interpreter;
    if (b == LINE_FEED) {
        place_cursor(1, static_cast<int16_t>(in.row + 1));
        if (row_on_canvas(in.row)) {
            std::memset(canvas_cell(in.column, in.row), 0, (CANVAS_COLUMNS - in.column + 1) * 2);
        }
        return;
    }
    // Column and row are 0 only before the first placement: no cell yet.
    if (b != CARRIAGE_RETURN && in.column >= 1 && row_on_canvas(in.row)) {
        uint8_t* cell = canvas_cell(in.column, in.row);
        cell[0] = b;
        cell[1] = console.text_attr;
    }
    // A carriage return only steps right; column 81 wraps to 1 of the same row.
    place_cursor(static_cast<int16_t>(in.column + 1), in.row);
}

void draw_body(FILE* picture_file) {
    AnsiInterpreter& in = interpreter;
    in.input = picture_file;
    in.input_ended = false;
    for (;;) {
        uint8_t b = read_picture_byte();
        if (in.input_ended) break;
        if (b == ANSI_ESC) {
            b = read_picture_byte();
            if (in.input_ended || b == END_MARK) break;
            // Any byte but '[' is dropped together with the ESC.
            if (b == '[') run_control_sequence();
            if (in.input_ended) break;
        } else if (b == END_MARK) {
            break;
        } else {
            draw_byte(b);
        }
    }
    in.input = nullptr;
}

void draw_body_from_memory(const uint8_t* bytes, size_t length) {
    if (length == 0) return; // an empty stream ends the body before any byte
    // The read-only stream never writes through the pointer.
    FILE* stream = fmemopen(const_cast<uint8_t*>(bytes), length, "rb");
    if (stream == nullptr) fatal_runtime_error(DOS_HEAP_OVERFLOW);
    draw_body(stream);
    std::fclose(stream);
}
