#include "gallery/ansi_canvas.h"

#include "platform/dos.h"
#include "screen/console.h"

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
