#include "articles/viewer_header.h"

#include "articles/viewer_state.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"

#include <cstdlib>

namespace {

constexpr int TITLE_COLUMN = 9;
constexpr int BYLINE_COLUMN = 55;
constexpr int HEADER_TEXT_ROW = 5;
constexpr int POSITION_COLUMN = 71;
constexpr int BAR_COLUMN = 66;
constexpr int BAR_ROW = 3;
constexpr int BAR_LAST_COLUMN = 76;
constexpr uint8_t BAR_ATTR = 0x19;

constexpr uint8_t FULL_BLOCK = 219;
constexpr uint8_t DARK_SHADE = 178;
constexpr uint8_t MEDIUM_SHADE = 177;
constexpr uint8_t LIGHT_SHADE = 176;

// The help box's rows, from its top; row 10 is the credit.
constexpr const char* HELP_ROWS[] = {
    "  lUCIDAwN #1 Article Viewing Help ",
    "",
    " up    -  scroll article up 1 line  ",
    " dn    -  scroll article down 1 line",
    " pgup  -  scroll article up a lot =)",
    " pgdn  -  scroll article down a lot ",
    " esc,Q -  return to previous menu ",
    "  F1   -  help screen, dumbass",
    "",
    " viewer coded by the lucidawn crew ",
    "",
};

// Both brackets are written after the texts, so an empty text shows only its
// closing bracket, written over the opening one.
void write_brackets(int column, size_t length) {
    move_cursor(column, HEADER_TEXT_ROW);
    write_char('[');
    move_cursor(column + static_cast<int>(length), HEADER_TEXT_ROW);
    write_char(']');
}

// The line on page row 1 is the last one standing on row 11 or higher.
bool position_shown(int16_t top) {
    return top + 11 < article_viewer.line_count;
}

} // namespace

void draw_article_header() {
    const ArticleViewer& v = article_viewer;
    // A title not found shows its note without an author from another article.
    const std::string_view byline = v.found ? std::string_view(v.article_byline) : "";
    write_viewer_header();
    move_cursor(TITLE_COLUMN, HEADER_TEXT_ROW);
    set_text_color(15);
    write_glyphs(v.article_title);
    move_cursor(BYLINE_COLUMN, HEADER_TEXT_ROW);
    write_glyphs(byline);
    set_text_color(7);
    move_cursor(3, HEADER_TEXT_ROW);
    write_text("Title:");
    move_cursor(48, HEADER_TEXT_ROW);
    write_text("Author:");
    set_text_color(8);
    write_brackets(TITLE_COLUMN, v.article_title.size());
    write_brackets(BYLINE_COLUMN, byline.size());
}

void draw_position(int16_t top) {
    const int column = cursor_column();
    const int row = cursor_row();
    set_window(1, 1, 80, 25);
    move_cursor(POSITION_COLUMN, 1);
    console.text_attr = 0x0F;
    if (position_shown(top)) {
        write_number(top + 1);
    } else {
        write_text("end");
    }
    console.text_attr = 0x08;
    write_char('/');
    console.text_attr = 0x0F;
    if (position_shown(top)) {
        write_number(article_viewer.line_count);
    } else {
        write_text("end");
    }
    write_text("  "); // wipes the end of a longer earlier text
    move_cursor(BAR_COLUMN, BAR_ROW);
    console.text_attr = BAR_ATTR;
    draw_progress_bar(top);
    set_window(1, TEXT_WINDOW_TOP, 80, 25);
    console.text_attr = 0x07;
    move_cursor(column, row);
}

// One cell for every tenth: full blocks for the whole tenths above the first,
// a shade for the rest. The comparisons are strict, so a rest of exactly 1,
// 0.7 or 0.4 draws nothing in its test. The bar's value in tenths,
// (top + 12) / line_count * 10, is kept exactly as rest / line_count: in
// binary floating point a rest of 0.7 or 0.4 comes out a hair above or below
// and would draw a shade on some pages and not on others.
void draw_progress_bar(int16_t top) {
    const long line_count = article_viewer.line_count;
    const long rest_tenths = (top + 12L) * 10; // the value times line_count
    // The percentage, rest_tenths * 10 / line_count, rounds to 0 below 0.5.
    if (top == 0 || line_count <= 0 || std::labs(rest_tenths) * 20 < line_count) {
        write_text("           ");
        return;
    }
    long rest = rest_tenths;
    // rest / line_count compared with 1, 0.7 and 0.4, without a division.
    auto above = [&](long tenths) { return rest * 10 > tenths * line_count; };
    auto below = [&](long tenths) { return rest * 10 < tenths * line_count; };
    for (int step = 0; step < 10; step++) {
        if (above(10)) {
            write_char(FULL_BLOCK);
            rest -= line_count;
        }
        if (above(7) && below(10)) {
            write_char(DARK_SHADE);
            rest -= line_count;
        }
        if (above(4) && below(7)) {
            write_char(MEDIUM_SHADE);
            rest -= line_count;
        }
        if (above(0) && below(4)) {
            write_char(LIGHT_SHADE);
            rest -= line_count;
        }
    }
    while (cursor_column() <= BAR_LAST_COLUMN) {
        write_char(' ');
    }
}

void show_viewer_help() {
    set_window(21, 8, 57, 18); // the shadow, in the page's black
    clear_window();
    set_window(20, 7, 55, 17);
    set_text_background(7);
    set_text_color(15);
    clear_window();
    int row = 1;
    for (const char* text : HELP_ROWS) {
        move_cursor(1, row++);
        write_text(text);
    }
}
