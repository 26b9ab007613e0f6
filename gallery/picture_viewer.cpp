#include "gallery/picture_viewer.h"

#include "articles/data_file.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_arrival.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "screen/console.h"
#include "screen/palette_fader.h"

#include <algorithm>
#include <string>
#include <vector>

PictureViewer picture_viewer;

namespace {

// The body is read a byte at a time through stdio; a large buffer makes that
// a handful of reads for a whole picture file.
constexpr size_t PICTURE_READ_BLOCK_BYTES = 64 * 1024;

constexpr uint8_t LIGHT_GREY_ON_BLACK = 7;

void clamp_top_row() {
    PictureViewer& v = picture_viewer;
    if (v.top_row < 1) v.top_row = 1;
    v.top_row = std::min(v.top_row, last_top_row());
}

} // namespace

int16_t last_top_row() {
    // Rows the cursor reached below the canvas were never stored: stop at them.
    int height = std::min<int>(picture_viewer.picture_height, CANVAS_ROWS);
    return static_cast<int16_t>(std::max(height - PICTURE_PAGE_ROWS, 1));
}

void show_page(int16_t t) {
    int top = std::clamp<int>(t, 0, CANVAS_ROWS - PICTURE_PAGE_ROWS);
    copy_to_screen(canvas_cell(1, top), PICTURE_PAGE_ROWS * CANVAS_ROW_BYTES);
    pc_trace("show_page " + std::to_string(top));
}

void page_down_animated() {
    PictureViewer& v = picture_viewer;
    int last = v.top_row + PICTURE_PAGE_STEP;
    int height = std::min<int>(v.picture_height, CANVAS_ROWS);
    for (int t = v.top_row; t <= last; t++) {
        if (t < height - PICTURE_PAGE_ROWS) show_page(static_cast<int16_t>(t));
    }
    v.top_row = static_cast<int16_t>(last);
}

void page_up_animated() {
    PictureViewer& v = picture_viewer;
    int last = v.top_row - PICTURE_PAGE_STEP;
    for (int t = v.top_row; t >= last; t--) {
        if (t > 0) show_page(static_cast<int16_t>(t));
    }
    v.top_row = static_cast<int16_t>(last);
}

void browse_picture() {
    PictureViewer& v = picture_viewer;
    v.top_row = 1;
    for (;;) {
        show_page(v.top_row);
        // Characters and scan codes act alike: "H" scrolls up as Up does.
        const KeyCode key = read_whole_key().code;
        switch (key) {
            case KEY_HOME: v.top_row = 1; break;
            case KEY_UP: v.top_row--; break;
            case KEY_PGUP: page_up_animated(); break;
            case KEY_END: v.top_row = v.picture_height; break;
            case KEY_DOWN: v.top_row++; break;
            case KEY_PGDN: page_down_animated(); break;
            default: break;
        }
        clamp_top_row();
        if (key == KEY_ENTER || key == KEY_ESC) return;
    }
}

bool start_picture(FILE* picture_file, std::string_view title) {
    if (!find_record(picture_file, title, PICTURE_LINE_MAX)) {
        pc_trace("picture not found");
        return false;
    }
    read_data_line(picture_file, PICTURE_LINE_MAX); // the artist's byline
    read_data_line(picture_file, PICTURE_LINE_MAX); // the separator line
    interpreter.bold = false;
    console.text_attr = LIGHT_GREY_ON_BLACK;
    clear_window();
    return true;
}

bool draw_picture(FILE* picture_file, std::string_view title) {
    if (!start_picture(picture_file, title)) return false;
    draw_body(picture_file);
    picture_viewer.picture_height = interpreter.row;
    return true;
}

void show_picture(std::string_view title) {
    std::vector<char> read_block(PICTURE_READ_BLOCK_BYTES); // outlives the open file
    int error = 0;
    FILE* file = dos_open_read(PICTURE_FILE_NAME, &error);
    if (file == nullptr) fatal_runtime_error(error);
    std::setvbuf(file, read_block.data(), _IOFBF, read_block.size());
    if (reader_options.baud == 0) {
        bool found = draw_picture(file, title);
        dos_close(file);
        if (!found) return;
        fade_in(10);
    } else {
        // At a modem's pace the cleared screen fades in first and the picture
        // is drawn on it as it comes; then all is as above.
        bool found = start_picture(file, title);
        if (found) {
            fade_in(10);
            draw_body_arriving(file, reader_options.baud);
            picture_viewer.picture_height = interpreter.row;
        }
        dos_close(file);
        if (!found) return;
    }
    browse_picture();
    fade_out(25);
}
