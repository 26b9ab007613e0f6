/*
 * Replays a written picture through the reader's own gallery interpreter and compares the result.
 * The body is drawn twice: once on a zeroed canvas from column 0, row 0, and once on a canvas
 * filled with 0xFF from another cursor position. Each run must end on the picture's height, match
 * the expected cells by same_look, and leave the same rows as the first run. The first difference
 * found is returned as text, and none as an empty string.
 */
#include "tools/import/reader_check.h"

#include "articles/data_file.h"
#include "gallery/ansi_canvas.h"
#include "platform/frontend.h"
#include "screen/console.h"

#include <cstring>
#include <vector>

namespace {

struct Start {
    uint8_t fill;
    int16_t column, row; // where an earlier picture left the cursor
};

} // namespace

std::string check_with_reader(const DialectPicture& picture) {
    // The reader is reset once per process; each run then resets the gallery and sets the cursor,
    // the saved cursor and the colour itself.
    static bool reset = false;
    if (!reset) {
        lucidawn_reset();
        reset = true;
    }
    std::vector<uint8_t> body(picture.body.begin(), picture.body.end());
    body.push_back(END_MARK);
    const Start starts[] = {{0x00, 0, 0}, {0xFF, 37, 210}};
    std::vector<uint8_t> first;
    for (const Start& start : starts) {
        init_gallery();
        std::memset(canvas.cells, start.fill, CANVAS_BYTES);
        interpreter.column = start.column;
        interpreter.row = start.row;
        interpreter.saved_column = start.column;
        interpreter.saved_row = start.row;
        interpreter.bold = false;
        console.text_attr = 7;
        draw_body_from_memory(body.data(), body.size());
        if (interpreter.row != picture.height) {
            return "the reader ends on row " + std::to_string(interpreter.row) + ", not " +
                   std::to_string(picture.height);
        }
        const CanvasCells& want = picture.expected;
        for (int row = 1; row <= want.rows; row++) {
            for (int column = 1; column <= CANVAS_COLUMNS; column++) {
                const uint8_t* got = canvas_cell(column, row);
                const uint8_t* meant = &want.bytes[((row - 1) * CANVAS_COLUMNS + (column - 1)) * 2];
                if (!same_look(got, meant)) {
                    return "row " + std::to_string(row) + " column " + std::to_string(column) +
                           " draws differently in the reader";
                }
            }
        }
        std::vector<uint8_t> drawn(canvas.cells + CANVAS_ROW_BYTES,
                                   canvas.cells + (want.rows + 1) * CANVAS_ROW_BYTES);
        if (first.empty()) {
            first = drawn;
        } else if (drawn != first) {
            return "the picture leaves cells of an earlier picture in view";
        }
    }
    return "";
}
