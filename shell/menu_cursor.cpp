/*
 * Keeps the one selection shared by every menu and list, and turns each key into a new selection.
 * read_selection_key reads one whole key, stores it in last_key and confirmed, then moves the
 * number and wraps it into 1 to count. The caller stores the result in selected, and a title list
 * then calls scroll_list_window so that list_top follows it.
 */
#include "shell/menu_cursor.h"

#include "screen/console.h"

MenuCursor menu_cursor;

namespace {

// Larger than any count, so that the wrap-around turns it into the first item.
constexpr int16_t PAST_LAST_ITEM = 32000;

} // namespace

// Home, PgUp, Up, Down and End move the selection only when the key is extended, so a plain
// character that shares the code does nothing. With count 4, Up from 1 gives 0, which wraps to 4.
int16_t read_selection_key(int16_t current, int16_t count) {
    menu_cursor.confirmed = false;
    int sel = current;
    const Key key = read_whole_key();
    const bool extended = key.extended;
    menu_cursor.last_key = key.code;

    switch (key.code) {
        case KEY_ENTER:
        case KEY_ESC:
        case 'q': menu_cursor.confirmed = true; break;
        case KEY_HOME:
        case KEY_PGUP:
            if (extended) sel = 1;
            break;
        case KEY_UP:
            if (extended) sel--;
            break;
        case KEY_DOWN:
            if (extended) sel++;
            break;
        case KEY_END:
            if (extended) sel = PAST_LAST_ITEM;
            break;
        case KEY_PGDN: // the same byte as an ordinary "Q"
            // Extended, the byte is PgDn and jumps past the last item; plain, it is Q and confirms
            // like q.
            if (extended)
                sel = PAST_LAST_ITEM;
            else
                menu_cursor.confirmed = true;
            break;
        default: break;
    }
    if (sel > count) sel = 1;
    if (sel <= 0) sel = count;
    return static_cast<int16_t>(sel);
}

void scroll_list_window(int16_t count) {
    MenuCursor& m = menu_cursor;
    // list_top follows a selection that reaches the row just below it. A selection of 0 or less is
    // wrapped again: after Down it goes to entry 1 with list_top 0, and after any other key to the
    // last entry with list_top count - 9.
    if (m.selected <= m.list_top + 1) {
        m.list_top = static_cast<int16_t>(m.selected - 1);
        if (m.selected <= 0) {
            if (m.last_key == KEY_DOWN) {
                m.selected = 1;
                m.list_top = 0;
            } else {
                m.selected = count;
                m.list_top = static_cast<int16_t>(count - 9);
            }
        }
    }
    // A selection 10 or more rows past list_top pulls list_top to selected - 8; selected 15 gives
    // 7. A negative list_top, such as count - 9 with fewer than 9 entries, is raised to 0.
    if (m.selected >= m.list_top + 10) m.list_top = static_cast<int16_t>(m.selected - 8);
    if (m.list_top < 0) m.list_top = 0;
}
