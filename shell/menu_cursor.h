// The one selection state of every menu and list, and the keys that move it.
#pragma once

#include <cstdint>

struct MenuCursor {
    int16_t selected = 0;
    int16_t list_top = 0; // entry just above the first visible row of a list
    uint8_t last_key = 0; // character, or an extended key's scan code
    bool confirmed = false;
};

extern MenuCursor menu_cursor;

// Waits for one key and returns the selection it gives from current among
// count items; sets last_key and confirmed.
int16_t read_selection_key(int16_t current, int16_t count);
// Keeps the selection of a title list among its visible rows.
void scroll_list_window(int16_t count);
