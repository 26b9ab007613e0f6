#include "shell/title_lists.h"

#include "articles/article_viewer.h"
#include "articles/data_file.h"
#include "articles/title_index.h"
#include "gallery/picture_viewer.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "shell/list_frame.h"
#include "shell/menu_cursor.h"
#include "shell/whereabouts.h"

#include <string_view>

namespace {

constexpr uint8_t BAR_ATTR = 0x1F;   // the selected entry's title area
constexpr uint8_t ENTRY_ATTR = 0x7F; // header, titles, bylines
constexpr int TITLE_COLUMN = 2;
constexpr int TITLE_AREA_END = 50;
constexpr int BLANK_AREA_COLUMN = 51;
constexpr int BLANK_AREA_WIDTH = 17;
constexpr int BYLINE_END_COLUMN = 67;
// The longest title and byline that fit their row: a title from column 2
// reaches column 68 of the 69-column window, a byline ending in column 67
// starts in column 1. Longer ones are cut, so that nothing wraps or scrolls.
constexpr size_t TITLE_FIT = 67;
constexpr size_t BYLINE_FIT = 67;

enum class ListKind { ARTICLES, GALLERY };

struct TitleListDesign {
    ListKind kind;
    const TitleIndex& index;
    std::string_view header;
    int entry_rows;
    int16_t start_selected;
    int16_t start_top;
};

const IndexEntry NO_ENTRY;

// Entries past the count (or the capacity) are shown as empty rows.
const IndexEntry& entry_at(const TitleIndex& index, int16_t count, int e) {
    if (e < 1 || e > count || e > INDEX_CAPACITY) return NO_ENTRY;
    return index.slots[e];
}

void write_blanks(int n) {
    for (int i = 0; i < n; i++)
        write_char(' ');
}

void draw_entry_row(const TitleListDesign& d, int16_t count, int i) {
    const MenuCursor& m = menu_cursor;
    int e = m.list_top + i;
    const IndexEntry& entry = entry_at(d.index, count, e);
    std::string_view title = std::string_view(entry.title).substr(0, TITLE_FIT);
    std::string_view byline = std::string_view(entry.byline).substr(0, BYLINE_FIT);

    move_cursor(TITLE_COLUMN, i + 1);
    console.text_attr = e == m.selected ? BAR_ATTR : ENTRY_ATTR;
    write_glyphs(title); // data-file bytes: no control byte moves the cursor
    if (cursor_column() <= TITLE_AREA_END) write_blanks(TITLE_AREA_END - cursor_column() + 1);
    console.text_attr = ENTRY_ATTR;
    move_cursor(BLANK_AREA_COLUMN, cursor_row());
    write_blanks(BLANK_AREA_WIDTH);
    move_cursor(BYLINE_END_COLUMN + 1 - static_cast<int>(byline.size()), cursor_row());
    write_glyphs(byline);
}

void draw_list_header(const TitleListDesign& d) {
    clear_window();
    move_cursor(1, 1);
    console.text_attr = ENTRY_ATTR;
    write_text(d.header);
}

void open_entry(const TitleListDesign& d, int16_t count) {
    const IndexEntry& entry = entry_at(d.index, count, menu_cursor.selected);
    fade_out(10);
    set_window(1, 1, 80, 25);
    set_text_background(0);
    clear_window();
    bool articles = d.kind == ListKind::ARTICLES;
    now_on(articles ? PlaceScreen::ARTICLE : PlaceScreen::PICTURE, menu_cursor.selected);
    if (articles)
        view_article(entry.title, ARTICLE_FILE_NAME);
    else
        show_picture(entry.title);
    clear_window();
}

void leave_list() {
    show_main_menu_screen();
    fade_in(10);
}

void run_title_list(const TitleListDesign& d) {
    MenuCursor& m = menu_cursor;
    m.selected = d.start_selected;
    m.list_top = d.start_top;
    for (;;) {
        now_on(d.kind == ListKind::ARTICLES ? PlaceScreen::ARTICLES : PlaceScreen::GALLERY);
        draw_list_frame();
        int16_t count = count_titles(d.index);
        draw_list_header(d);
        for (;;) {
            for (int i = 1; i <= d.entry_rows; i++)
                draw_entry_row(d, count, i);
            fade_in(10);
            m.selected = read_selection_key(m.selected, count);
            scroll_list_window(count);
            // Entry 1 of the articles is the introduction, opened from the main menu.
            if (d.kind == ListKind::ARTICLES) {
                if (m.selected <= 1) m.selected = 2;
                if (m.list_top <= 0) m.list_top = 1;
            }
            if (!m.confirmed) continue;
            if (m.last_key != KEY_ENTER) {
                leave_list(); // Esc, "q", "Q"
                return;
            }
            open_entry(d, count);
            break; // the whole list again, at the same position
        }
    }
}

} // namespace

void run_article_list() {
    run_title_list({ListKind::ARTICLES, article_index,
                    "    Article Title                                          Author", 10, 2, 1});
}

void run_gallery_list() {
    run_title_list({ListKind::GALLERY, picture_index,
                    "    Ansi Title                                            Artist ", 9, 1, 0});
}
