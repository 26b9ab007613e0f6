#include "screen/builtin_screens.h"
#include "screen/console.h"
#include "shell/main_menu.h"
#include "shell/menu_cursor.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct ItemCells {
    int from_column, to_column, row;
};

// Each item's cells; the introduction's two pieces leave columns 61 and 62 alone.
const std::vector<ItemCells> ITEM_CELLS[] = {
    {{59, 60, 12}, {63, 72, 12}},
    {{59, 72, 14}},
    {{60, 70, 16}},
    {{64, 67, 18}},
};

// The attribute of each item as one hex digit, "F888" for the first highlighted;
// '?' where an item's cells disagree.
std::string item_looks() {
    std::string looks;
    for (const auto& pieces : ITEM_CELLS) {
        uint8_t attr = screen_attr(pieces[0].from_column, pieces[0].row);
        bool same = true;
        for (const ItemCells& p : pieces) {
            for (int c = p.from_column; c <= p.to_column; c++)
                same = same && screen_attr(c, p.row) == attr;
        }
        looks += same ? "0123456789ABCDEF"[attr & 15] : '?';
    }
    return looks;
}

void run_menu_from(int16_t selected, const char* keys) {
    reset_machine(keys);
    show_main_menu_screen();
    menu_cursor.selected = selected;
    run_main_menu();
}

struct MenuCase {
    int16_t start;
    const char* keys;
    int16_t choice;
    const char* last_look; // the items as the last drawing left them
};

TEST(MainMenu, KeysAndChoices) {
    const MenuCase cases[] = {
        // Movement wraps around the four items.
        {1, "down down down down enter", 1, "F888"},
        {1, "down down enter", 3, "88F8"},
        {1, "up enter", 4, "888F"},
        {4, "down enter", 1, "F888"},
        {3, "home enter", 1, "F888"},
        {3, "pgup enter", 1, "F888"},
        {3, "end enter", 1, "F888"},
        {3, "pgdn enter", 1, "F888"},
        // Esc always chooses quit, from wherever the bar stands.
        {1, "esc", 4, "F888"},
        {2, "esc", 4, "8F88"},
        {2, "#0 #27", 4, "8F88"},
        {4, "enter", 4, "888F"},
        // Confirm keys other than Enter and Esc, and keys without meaning, do nothing.
        {2, "q Q x P H enter", 2, "8F88"},
        // Start values a title list leaves behind.
        {3, "enter", 3, "88F8"},
        {7, "enter", 1, "8888"},
        {7, "down enter", 2, "8F88"},
        {0, "down enter", 1, "F888"},
        {0, "enter", 4, "8888"},
        {-3, "up enter", 3, "88F8"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " from " + std::to_string(c.start));
        run_menu_from(c.start, c.keys);
        EXPECT_EQ(menu_cursor.selected, c.choice);
        EXPECT_EQ(item_looks(), c.last_look);
    }
}

TEST(MainMenu, FirstDrawingShowsTheStartValue) {
    // The screen as it stands while the first key is awaited.
    const std::pair<int16_t, const char*> cases[] = {
        {1, "F888"}, {2, "8F88"}, {3, "88F8"}, {4, "888F"}, {0, "8888"}, {5, "8888"}, {7, "8888"},
    };
    for (const auto& [start, look] : cases) {
        SCOPED_TRACE(start);
        // Esc ends the menu without a second drawing.
        run_menu_from(start, "esc");
        EXPECT_EQ(item_looks(), look);
    }
}

TEST(MainMenu, RewritesOnlyTheEntryTexts) {
    run_menu_from(1, "down down enter");
    EXPECT_EQ(screen_text(12, 59, 72), "in\xDD troduction");
    EXPECT_EQ(screen_text(14, 59, 72), "   articles   ");
    EXPECT_EQ(screen_text(16, 60, 70), "art gallery");
    EXPECT_EQ(screen_text(18, 64, 67), "quit");
    // The picture's cells between the introduction's two pieces keep their look.
    EXPECT_EQ(screen_attr(61, 12), MainMenuImage[(11 * 80 + 60) * 2 + 1]);
    EXPECT_EQ(screen_attr(62, 12), MainMenuImage[(11 * 80 + 61) * 2 + 1]);
    for (int row = 1; row <= 25; row++) {
        if (row == 12 || row == 14 || row == 16 || row == 18) continue;
        for (int column = 1; column <= 80; column++) {
            const uint8_t* cell = &MainMenuImage[((row - 1) * 80 + column - 1) * 2];
            ASSERT_EQ(screen_text(row, column, column)[0], static_cast<char>(cell[0]))
                << column << "," << row;
            ASSERT_EQ(screen_attr(column, row), cell[1]) << column << "," << row;
        }
    }
    EXPECT_EQ(console.text_attr, 8);
}

} // namespace
