#include "articles/article_page.h"

#include "articles/data_file.h"
#include "articles/viewer_header.h"
#include "articles/viewer_state.h"
#include "platform/pc.h"
#include "screen/console.h"

namespace {

constexpr int DARK_GREY = 8;
constexpr int LIGHT_GREY = 7;
constexpr int WHITE = 15;
constexpr int KEEP_ROW_ABOVE = -1;

// The page fades in from dark grey at its top and out again at its bottom.
constexpr int ROW_COLORS[ARTICLE_PAGE_ROWS] = {
    DARK_GREY,      LIGHT_GREY,     WHITE,          KEEP_ROW_ABOVE, KEEP_ROW_ABOVE, KEEP_ROW_ABOVE,
    KEEP_ROW_ABOVE, KEEP_ROW_ABOVE, KEEP_ROW_ABOVE, KEEP_ROW_ABOVE, KEEP_ROW_ABOVE, KEEP_ROW_ABOVE,
    KEEP_ROW_ABOVE, KEEP_ROW_ABOVE, KEEP_ROW_ABOVE, WHITE,          LIGHT_GREY,     DARK_GREY,
};

void keep_top_line_in_range() {
    ArticleViewer& v = article_viewer;
    if (v.top_line < 0) {
        v.top_line = 0;
    } else if (v.top_line > v.line_count - LAST_TOP_MARGIN) {
        v.top_line = static_cast<int16_t>(v.line_count - LAST_TOP_MARGIN);
        if (v.top_line < 0) {
            v.top_line = 0;
        }
    }
}

// Slots past the buffer (the last page of a 250-line article reaches slot
// 257) hold nothing.
std::string_view line_in_slot(int slot) {
    if (slot < 0 || slot >= LINE_SLOTS) {
        return {};
    }
    return article_viewer.article_lines[slot];
}

} // namespace

int page_row_color(int row, int slot, int above_color) {
    int color = ROW_COLORS[row - 1] == KEEP_ROW_ABOVE ? above_color : ROW_COLORS[row - 1];
    // The article's last two lines fade out too.
    if (slot == article_viewer.line_count - 1) {
        color = DARK_GREY;
    } else if (slot == article_viewer.line_count - 2) {
        color = LIGHT_GREY;
    }
    return color;
}

void draw_article_line(std::string_view line) {
    const uint8_t base = console.text_attr;
    int cells = 0;
    for (char c : line) {
        const uint8_t byte = static_cast<uint8_t>(c);
        switch (byte) {
            case BLUE_CODE: set_text_color(9); break;
            case GREEN_CODE: set_text_color(10); break;
            case RED_CODE: set_text_color(12); break;
            case ' ':
                console.text_attr = base; // a code colours the rest of one word
                write_char(' ');
                cells++;
                break;
            default:
                write_glyph(byte);
                cells++;
                break;
        }
    }
    // A line that filled column 80 has wrapped to the next row already; a
    // further line end there would scroll the page from its last row.
    if (cells < SCREEN_COLUMNS) {
        while (cursor_column() < SCREEN_COLUMNS) {
            write_char(' ');
        }
        write_line();
    }
    console.text_attr = base;
}

void draw_page_rows() {
    ArticleViewer& v = article_viewer;
    set_text_background(0);
    keep_top_line_in_range();
    int color = LIGHT_GREY;
    for (int row = 1; row <= ARTICLE_PAGE_ROWS; row++) {
        const int slot = v.top_line + row - 1;
        move_cursor(1, row);
        color = page_row_color(row, slot, color);
        set_text_color(color);
        draw_article_line(line_in_slot(slot));
    }
    draw_position(v.top_line);
}
