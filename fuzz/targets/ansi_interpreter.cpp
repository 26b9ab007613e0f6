// Any bytes as a picture body: drawing ends, stays inside the canvas, and
// leaves the cursor where a picture's cursor may be.
#include "fuzz/fuzz_support.h"
#include "gallery/ansi_canvas.h"
#include "platform/pc.h"
#include "screen/console.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t GUARD_BYTES = 4096;
constexpr uint8_t GUARD_PATTERN = 0xE5;

// The canvas inside a larger block whose margins must stay untouched.
std::vector<uint8_t>& guarded_block() {
    static std::vector<uint8_t> block(GUARD_BYTES + CANVAS_BYTES + GUARD_BYTES, GUARD_PATTERN);
    return block;
}

bool margins_intact(const std::vector<uint8_t>& block) {
    auto is_guard = [](uint8_t b) { return b == GUARD_PATTERN; };
    return std::all_of(block.begin(), block.begin() + GUARD_BYTES, is_guard) &&
           std::all_of(block.end() - GUARD_BYTES, block.end(), is_guard);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t>& block = guarded_block();
    canvas.cells = nullptr; // the block, lent to the last input: not the reset's to free
    fresh_machine();
    canvas.cells = block.data() + GUARD_BYTES; // init_gallery keeps a canvas it has
    init_gallery();
    console.text_attr = 7;

    draw_body_from_memory(data, size);

    const AnsiInterpreter& in = interpreter;
    fuzz_check(margins_intact(block), "a write outside the canvas");
    for (int column = 1; column <= CANVAS_COLUMNS; column++)
        fuzz_check(canvas_cell(column, 0)[0] == 0 && canvas_cell(column, 0)[1] == 0,
                   "row 0 drawn on");
    const bool placed = in.column != 0 || in.row != 0;
    fuzz_check(!placed || (in.column >= 1 && in.column <= CANVAS_COLUMNS),
               "cursor column out of range");
    fuzz_check(!placed || in.row >= 1, "cursor row out of range");
    for (int k = 1; k <= PARAM_COUNT; k++)
        fuzz_check(in.param_text[k].length == 0, "parameters left from a sequence");
    fuzz_check(in.input == nullptr, "the input left open");

    const ScreenWindow& w = console.window;
    fuzz_check(console.cursor_x >= 1 && console.cursor_x <= w.right - w.left + 1 &&
                   console.cursor_y >= 1 && console.cursor_y <= w.bottom - w.top + 1,
               "console cursor outside its window");
    return 0;
}
