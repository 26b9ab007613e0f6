#include "articles/article_viewer.h"

#include "articles/article_page.h"
#include "articles/article_reader.h"
#include "articles/viewer_header.h"
#include "articles/viewer_state.h"
#include "screen/console.h"
#include "screen/palette_fader.h"

ArticleViewer article_viewer;

// One byte a page pass, on purpose: an extended key's 0 byte makes a page pass
// of its own (the page is drawn again and nothing moves), and its scan code
// then acts in the next one, where it matches the plain characters that share
// its value.
ViewerKey read_viewer_key() {
    ViewerKey key;
    key.byte = read_key();
    key.extended = article_viewer.extended_pending;
    article_viewer.extended_pending = key.byte == 0;
    return key;
}

// Cursor keys and their plain-character twins act alike (PgDn is 'Q').
void act_on_page_key(uint8_t key) {
    ArticleViewer& v = article_viewer;
    const int16_t last_top = static_cast<int16_t>(v.line_count - LAST_TOP_MARGIN);
    switch (key) {
        case KEY_UP:
        case '8': v.top_line--; break;
        case KEY_PGUP: v.top_line = static_cast<int16_t>(v.top_line - ARTICLE_PAGE_STEP); break;
        case KEY_DOWN:
        case '2': v.top_line++; break;
        case KEY_PGDN:
            v.top_line = static_cast<int16_t>(v.top_line + ARTICLE_PAGE_STEP);
            if (v.top_line > last_top) {
                v.top_line = last_top;
            }
            break;
        case KEY_HOME: v.top_line = 0; break;
        case KEY_END: v.top_line = last_top; break;
        case KEY_F1:
            show_viewer_help();
            read_viewer_key(); // any key closes the box
            set_window(1, TEXT_WINDOW_TOP, 80, 25);
            break;
        default: break;
    }
}

// Esc, Enter and 'q' or 'Q' typed as a letter; PgDn shares 'Q' but is extended.
bool is_exit_key(ViewerKey key) {
    if (key.byte == KEY_ESC || key.byte == KEY_ENTER) {
        return true;
    }
    return (key.byte == 'q' || key.byte == 'Q') && !key.extended;
}

bool run_page_pass() {
    ArticleViewer& v = article_viewer;
    draw_page_rows();
    if (v.first_pass) {
        fade_in(20);
        fade_in(20);
        v.first_pass = false;
    }
    const ViewerKey key = read_viewer_key();
    v.page_key = key.byte;
    v.page_key_extended = key.extended;
    act_on_page_key(key.byte);
    return is_exit_key(key);
}

void open_article_view(std::string_view title, const char* file_name) {
    ArticleViewer& v = article_viewer;
    set_window(1, 1, 80, 25);
    set_text_background(0);
    clear_window();
    v.extended_pending = false;
    load_article(title, file_name);
    clear_window();
    draw_article_header();
    set_window(1, TEXT_WINDOW_TOP, 80, 25);
    v.top_line = 0;
    v.first_pass = true;
}

void close_article_view() {
    fade_out(10);
    set_window(1, 1, 80, 25);
    clear_article_lines();
    clear_window();
}

void view_article(std::string_view title, const char* file_name) {
    open_article_view(title, file_name);
    while (!run_page_pass()) {
    }
    close_article_view();
}
