/*
 * Tests read_selection_key and scroll_list_window, which share menu_cursor. read_selection_key
 * takes the next key queued by reset_machine, returns the new selection among count entries, and
 * sets menu_cursor.confirmed and last_key; scroll_list_window then moves list_top so the selected
 * entry stays in view. The scroll tests call the two in that order and store the returned
 * selection before scrolling.
 */
#include "shell/menu_cursor.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* key; // a --keys token
    int16_t from, count;
    int16_t expected;
    bool confirmed;
};

TEST(ReadSelectionKey, KeyTable) {
    // Down and up wrap around; home, end, pgup and pgdn all land on 1; the letters G, H, I, O, P
    // alone do nothing; Q, q, Enter and Esc confirm without moving; out-of-range starts come back
    // in range, 0 with a meaningless key as 4 and 7 moved down as 1; a count of 0 still gives 1
    // for down, home and end, but 0 for up.
    const KeyCase cases[] = {
        {"down", 4, 4, 1, false},   {"up", 1, 4, 4, false},    {"down", 2, 4, 3, false},
        {"end", 3, 4, 1, false},    {"pgdn", 3, 4, 1, false},  {"home", 3, 4, 1, false},
        {"pgup", 3, 4, 1, false},   {"G", 3, 4, 3, false},     {"H", 3, 4, 3, false},
        {"I", 3, 4, 3, false},      {"O", 3, 4, 3, false},     {"P", 3, 4, 3, false},
        {"Q", 3, 4, 3, true},       {"q", 3, 4, 3, true},      {"enter", 2, 4, 2, true},
        {"esc", 2, 4, 2, true},     {"#0 #13", 2, 4, 2, true}, {"#0 #27", 2, 4, 2, true},
        {"#0 #113", 2, 4, 2, true}, {"x", 0, 4, 4, false},     {"enter", 0, 4, 4, true},
        {"down", 7, 4, 1, false},   {"down", 0, 0, 1, false},  {"home", 5, 0, 1, false},
        {"end", 0, 0, 1, false},    {"up", 1, 0, 0, false},    {"f1", 2, 4, 2, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.from));
        reset_machine(c.key);
        // confirmed is preset to the opposite of the expected value, so the check proves the call
        // wrote it.
        menu_cursor.confirmed = !c.confirmed;
        EXPECT_EQ(read_selection_key(c.from, c.count), c.expected);
        EXPECT_EQ(menu_cursor.confirmed, c.confirmed);
    }
}

TEST(ReadSelectionKey, LastKeyIsTheScanCodeOfAnExtendedKey) {
    reset_machine("down Q");
    read_selection_key(1, 4);
    // down arrives as an extended key, and last_key keeps its scan code 0x50 rather than the
    // leading zero; a plain key keeps its character.
    EXPECT_EQ(menu_cursor.last_key, 0x50);
    read_selection_key(1, 4);
    EXPECT_EQ(menu_cursor.last_key, 'Q');
}

struct ScrollCase {
    const char* keys;
    int16_t count, selected, list_top;
    int16_t expected_selected, expected_top;
};

TEST(ScrollListWindow, Cases) {
    // Each case starts from a set selected and list_top; for example count 12, selected 9, top 0,
    // down gives 10 with top 2, and wrapping up from 1 in a list of 30 gives 30 with top 22.
    const ScrollCase cases[] = {
        {"down", 12, 9, 0, 10, 2},  {"down", 12, 10, 2, 11, 2}, {"down", 12, 11, 2, 12, 4},
        {"up", 12, 6, 5, 5, 4},     {"up", 12, 1, 0, 12, 4},    {"home", 12, 12, 4, 1, 0},
        {"down", 12, 12, 4, 1, 0},  {"up", 0, 1, 0, 0, 0},      {"up", 5, 1, 0, 5, 0},
        {"down", 20, 17, 9, 18, 9}, {"up", 30, 1, 0, 30, 22},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " count " + std::to_string(c.count) + " from " +
                     std::to_string(c.selected));
        reset_machine(c.keys);
        menu_cursor.selected = c.selected;
        menu_cursor.list_top = c.list_top;
        menu_cursor.selected = read_selection_key(menu_cursor.selected, c.count);
        scroll_list_window(c.count);
        EXPECT_EQ(menu_cursor.selected, c.expected_selected);
        EXPECT_EQ(menu_cursor.list_top, c.expected_top);
    }
}

TEST(ScrollListWindow, MovingDownAlternatesBetweenRowsEightAndNine) {
    std::string keys;
    for (int i = 0; i < 16; i++)
        keys += "down ";
    reset_machine(keys);
    menu_cursor.selected = 1;
    std::string rows;
    for (int i = 0; i < 16; i++) {
        menu_cursor.selected = read_selection_key(menu_cursor.selected, 30);
        scroll_list_window(30);
        rows += std::to_string(menu_cursor.selected - menu_cursor.list_top);
    }
    // From row 8 a step down lands on row 9 without scrolling; from row 9 list_top advances by
    // two, so the bar returns to row 8, as in selected 9, top 0 becoming selected 10, top 2.
    EXPECT_EQ(rows, "2345678989898989");
}

} // namespace
