// The article viewer's one state record and the measures of its page, shared
// by the viewer's files.
#pragma once

#include <cstdint>
#include <string>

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
