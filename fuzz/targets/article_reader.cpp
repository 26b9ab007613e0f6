// An article found by its title and read from any file, then paged through.
// Input: the title as the index keeps it, up to a line feed, then the file.
#include "articles/article_reader.h"

#include "articles/article_page.h"
#include "articles/data_file.h"
#include "articles/viewer_header.h"
#include "articles/viewer_state.h"
#include "fuzz/fuzz_support.h"
#include "screen/console.h"

#include <algorithm>
#include <string>

namespace {

void check_page() {
    const ArticleViewer& v = article_viewer;
    fuzz_check(v.top_line >= 0, "page above the first line");
    fuzz_check(v.top_line <= std::max(0, v.line_count - LAST_TOP_MARGIN),
               "page below the last one");
    const ScreenWindow& w = console.window;
    fuzz_check(console.cursor_x >= 1 && console.cursor_x <= w.right - w.left + 1 &&
                   console.cursor_y >= 1 && console.cursor_y <= w.bottom - w.top + 1,
               "console cursor outside its window");
}

void page_to(int top) {
    article_viewer.top_line = static_cast<int16_t>(top);
    draw_page_rows();
    check_page();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SplitInput input = split_first_line(data, size);
    fresh_machine();
    ArticleViewer& v = article_viewer;
    v = ArticleViewer{};

    FILE* file = open_bytes(input.rest, input.rest_size);
    v.article_title = std::string(input.line.substr(0, INDEX_TEXT_MAX));
    v.found = find_record(file, v.article_title, ARTICLE_LINE_MAX, &v.search_line);
    if (v.found) read_article_body(file);
    std::fclose(file);

    fuzz_check(v.line_count >= 0 && v.line_count <= MAX_TEXT_LINES, "line count out of range");
    fuzz_check(v.article_lines[v.line_count].empty(), "no empty slot after the text");
    for (const std::string& line : v.article_lines)
        fuzz_check(line.size() <= ARTICLE_LINE_MAX, "a text line longer than 80 bytes");
    fuzz_check(v.article_byline.size() <= ARTICLE_LINE_MAX, "a byline longer than 80 bytes");

    // The header, then every page from the top down and a few past both ends.
    set_window(1, 1, 80, 25);
    clear_window();
    draw_article_header();
    set_window(1, TEXT_WINDOW_TOP, 80, 25);
    for (int top = -ARTICLE_PAGE_STEP; top <= v.line_count + ARTICLE_PAGE_STEP;
         top += ARTICLE_PAGE_STEP)
        page_to(top);
    page_to(INT16_MAX);
    page_to(INT16_MIN);
    return 0;
}
