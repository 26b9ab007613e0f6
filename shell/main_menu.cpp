#include "shell/main_menu.h"

#include "screen/console.h"
#include "shell/menu_cursor.h"

#include <string_view>

namespace {

constexpr uint8_t SELECTED_ATTR = 15;  // bright white on black
constexpr uint8_t UNSELECTED_ATTR = 8; // dark grey on black

struct ItemText {
    int16_t item;
    int column, row; // whole-screen window
    std::string_view text;
};

// The same texts in the same cells as the picture. The introduction is written
// in two pieces so that the picture's half-block and blank between them stay.
constexpr ItemText ITEM_TEXTS[] = {
    {MENU_INTRODUCTION, 59, 12, "in"},
    {MENU_INTRODUCTION, 63, 12, "troduction"},
    {MENU_ARTICLES, 59, 14, "   articles   "},
    {MENU_ART_GALLERY, 60, 16, "art gallery"},
    {MENU_QUIT, 64, 18, "quit"},
};

void draw_items() {
    for (const ItemText& t : ITEM_TEXTS) {
        move_cursor(t.column, t.row);
        console.text_attr = menu_cursor.selected == t.item ? SELECTED_ATTR : UNSELECTED_ATTR;
        write_text(t.text);
    }
}

} // namespace

void run_main_menu() {
    MenuCursor& m = menu_cursor;
    while (m.last_key != KEY_ENTER && m.last_key != KEY_ESC) {
        // Drawn before the wrap-around, so that a list's entry number beyond the
        // four items highlights nothing until the first key.
        draw_items();
        if (m.selected <= 0) m.selected = MENU_QUIT;
        if (m.selected > MAIN_MENU_ITEMS) m.selected = MENU_INTRODUCTION;
        m.selected = read_selection_key(m.selected, MAIN_MENU_ITEMS);
        if (m.last_key == KEY_ESC) m.selected = MENU_QUIT;
    }
}
