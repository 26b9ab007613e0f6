#include "gallery/picture_arrival.h"

#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "screen/console.h"

#include <algorithm>
#include <string>

PictureArrival picture_arrival;

namespace {

// The line time of the bytes read so far, in whole milliseconds.
uint64_t line_time_ms() {
    const PictureArrival& a = picture_arrival;
    return a.bytes * LINE_BITS_PER_BYTE * 1000 / static_cast<uint64_t>(a.baud);
}

// The view with the row being drawn on it: the screen scrolls down with the
// drawing and never back up, as a terminal's did.
void show_arriving_page() {
    PictureArrival& a = picture_arrival;
    int row = std::clamp<int>(interpreter.row, 1, CANVAS_ROWS - 1);
    int top = std::max<int>(a.top_row, row - PICTURE_PAGE_ROWS + 1);
    a.top_row = static_cast<int16_t>(std::clamp(top, 1, CANVAS_ROWS - PICTURE_PAGE_ROWS));
    show_page(a.top_row);
}

void wait_for_line() {
    PictureArrival& a = picture_arrival;
    uint64_t due = line_time_ms();
    show_arriving_page();
    delay_ms(static_cast<uint32_t>(due - a.waited_ms));
    a.waited_ms = due;
    if (key_waiting()) {
        read_whole_key();
        a.hurried = true;
        a.active = false;
        pc_trace("picture hurried at byte " + std::to_string(a.bytes));
    }
}

} // namespace

void picture_byte_arrived() {
    PictureArrival& a = picture_arrival;
    a.bytes++;
    if (line_time_ms() - a.waited_ms >= ARRIVAL_STEP_MS) wait_for_line();
}

void draw_body_arriving(FILE* picture_file, int baud) {
    picture_arrival = PictureArrival{};
    picture_arrival.active = true;
    picture_arrival.baud = baud;
    picture_arrival.top_row = 1;
    pc_trace("picture arriving at " + std::to_string(baud) + " baud");
    draw_body(picture_file);
    // The last bytes' line time, less than a step.
    if (picture_arrival.active && line_time_ms() > picture_arrival.waited_ms) wait_for_line();
    picture_arrival.active = false;
    pc_trace("picture arrived: " + std::to_string(picture_arrival.bytes) + " bytes");
}
