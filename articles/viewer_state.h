// The article viewer's one state record and the steps that view_article is
// made of, shared by the viewer's files and its tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

constexpr int LINE_SLOTS = 251; // 250 text lines and the empty slot after them
constexpr int MAX_TEXT_LINES = 250;
constexpr int ARTICLE_PAGE_ROWS = 18; // text rows under the header
constexpr int ARTICLE_PAGE_STEP = 12; // lines moved by PgUp and PgDn
constexpr int LAST_TOP_MARGIN = 10;   // at its highest the page ends its text on row 10
constexpr int TEXT_WINDOW_TOP = 7;    // screen row of page row 1

struct ArticleViewer {
    std::string article_lines[LINE_SLOTS]; // at most 80 bytes each
    int16_t line_count = 0;
    int16_t top_line = 0;
    std::string article_title;
    std::string article_byline; // kept from the last byline read, as the header shows it
    std::string search_line;    // the line the title search read last
    bool end_seen = false;
    bool found = false; // the title search met the article's title line
    bool extended_pending = false;
    bool first_pass = false;
    uint8_t page_key = 0;
    bool page_key_extended = false; // page_key was the scan code of an extended key
};

extern ArticleViewer article_viewer;

struct ViewerKey {
    uint8_t byte = 0;
    bool extended = false; // the second byte of an extended key
};

// --- reading the article (article_reader.cpp) --------------------------------
// Opens file_name, finds title, reads the byline and text lines, closes it.
void load_article(std::string_view title, const char* file_name);
// Reads from right after the title line to the end line, the 250th text line
// or the end of the file, and sets line_count.
void read_article_body(FILE* file);
void clear_article_lines();

// --- the page (article_page.cpp) ---------------------------------------------
// One line in the current row colour with its colour codes, padded to column 79.
void draw_article_line(std::string_view line);
// top_line brought into range, the 18 rows drawn, the position redrawn.
void draw_page_rows();
// The colour of page row (1 to 18) showing slot; rows 4 to 15 keep the colour
// of the row above (above_color).
int page_row_color(int row, int slot, int above_color);

// --- the viewing (article_viewer.cpp) -----------------------------------------
// Everything before the first page pass: the article read, the header drawn,
// the text window set.
void open_article_view(std::string_view title, const char* file_name);
// After the exit key: faded out, lines emptied, screen cleared.
void close_article_view();

// --- keys (article_viewer.cpp) -----------------------------------------------
ViewerKey read_viewer_key();
// One page pass: draws the page, reads a key and acts on it. True when the key
// ends the viewer.
bool run_page_pass();
void act_on_page_key(uint8_t key);
bool is_exit_key(ViewerKey key);

// --- header, position and help (viewer_header.cpp) ---------------------------
void draw_article_header();
void draw_position(int16_t top);
void draw_progress_bar(int16_t top);
void show_viewer_help();
