/*
 * Checks the article and gallery title lists, drawn in a box over the main menu picture. Each case
 * resets the machine, captures the palette and runs init_gallery, fills article_index or
 * picture_index with generated titles and bylines, then runs run_article_list or run_gallery_list
 * until the queued keys run out. The checks compare menu_cursor's selected and list_top with what
 * each visible entry row shows: titles in columns 7 to 55, bylines right-aligned in columns 56 to
 * 72, and the bar only on the selected entry's title. Leaving a list must put the main menu screen
 * and the full window back.
 */
#include "articles/title_index.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"
#include "platform/pc.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "shell/list_frame.h"
#include "shell/menu_cursor.h"
#include "shell/title_lists.h"
#include "tests/support/in_process_run.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// The list window starts at screen column 6, row 6.
constexpr int WINDOW_LEFT = 6;
// Screen row 6 is the window's header row, so entry rows begin on screen row 7.
constexpr int WINDOW_TOP = 6;

int screen_row_of(int entry_row) {
    return WINDOW_TOP + entry_row; // entry row i is window row i + 1
}

// Generated titles and bylines begin with a blank, and the checks expect them in their cells
// exactly as stored.
std::string title_of(int e) {
    return " Title " + std::to_string(e);
}
std::string byline_of(int e) {
    return " by " + std::to_string(e);
}

void fill_index(TitleIndex& index, int count) {
    // The index is reset first, so slot 0 and every slot past count stay default; entries are
    // numbered from 1.
    index = TitleIndex{};
    for (int e = 1; e <= count; e++) {
        index.slots[e].title = title_of(e);
        index.slots[e].byline = byline_of(e);
    }
}

void fresh_machine(std::string_view keys) {
    reset_machine(keys);
    capture_palette();
    init_gallery();
}

std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Every entry row as it should stand: entry list_top + i on row i, the bar on
// the selected entry, blank rows past the count.
void expect_rows(int rows, int count) {
    // Entry row i shows entry list_top + i; rows whose entry falls outside 1..count must show
    // blank title and byline areas.
    for (int i = 1; i <= rows; i++) {
        int e = menu_cursor.list_top + i;
        int row = screen_row_of(i);
        SCOPED_TRACE("entry row " + std::to_string(i) + ", entry " + std::to_string(e));
        bool listed = e >= 1 && e <= count;
        // Titles are cut or padded to 49 columns starting at column 7.
        EXPECT_EQ(screen_text(row, WINDOW_LEFT + 1, WINDOW_LEFT + 49),
                  padded(listed ? title_of(e) : "", 49));
        std::string byline = listed ? byline_of(e) : "";
        // Bylines are right-aligned in the 17 columns from 56 to 72, so a byline of 6 characters
        // starts at column 67.
        EXPECT_EQ(screen_text(row, WINDOW_LEFT + 50, WINDOW_LEFT + 66),
                  std::string(17 - byline.size(), ' ') + byline);
        // The bar colour covers only the title area: column 50 of the window keeps 0x7F on the
        // selected row too.
        uint8_t bar = e == menu_cursor.selected ? 0x1F : 0x7F;
        EXPECT_EQ(screen_attr(WINDOW_LEFT + 1, row), bar);
        EXPECT_EQ(screen_attr(WINDOW_LEFT + 49, row), bar);
        EXPECT_EQ(screen_attr(WINDOW_LEFT + 50, row), 0x7F);
        EXPECT_EQ(screen_attr(WINDOW_LEFT, row), 0x78); // column 1 is never written
    }
}

enum class List { ARTICLES, GALLERY };

struct ListCase {
    const char* name;
    List list;
    int count;
    std::string keys;
    int16_t selected, list_top;
};

TEST(TitleLists, PositionsAfterKeys) {
    std::string thirteen_downs;
    for (int i = 0; i < 13; i++)
        thirteen_downs += "down ";
    // Articles start on entry 2 and never select entry 1: up from 2 stays, down past the last
    // wraps to 2, and home, end, pgup and pgdn go to 2, even with a single entry. The gallery
    // starts on 1 and wraps from 1 up to 12; an empty gallery starts on 1, and up there gives 0,
    // so no row has the bar.
    const ListCase cases[] = {
        {"articles start on entry 2", List::ARTICLES, 15, "", 2, 1},
        {"up on entry 2 stays", List::ARTICLES, 15, "up", 2, 1},
        {"thirteen downs", List::ARTICLES, 15, thirteen_downs, 15, 7},
        {"down on the last entry wraps to 2", List::ARTICLES, 15, thirteen_downs + "down", 2, 1},
        {"home", List::ARTICLES, 15, "down down down home", 2, 1},
        {"pgup", List::ARTICLES, 15, "down down down pgup", 2, 1},
        {"end", List::ARTICLES, 15, "down down down end", 2, 1},
        {"pgdn", List::ARTICLES, 15, "down down down pgdn", 2, 1},
        {"only the introduction", List::ARTICLES, 1, "", 2, 1},
        {"the gallery starts on entry 1", List::GALLERY, 12, "", 1, 0},
        {"up on entry 1 wraps to 12", List::GALLERY, 12, "up", 12, 4},
        {"gallery end", List::GALLERY, 12, "down down end", 1, 0},
        {"gallery pgdn", List::GALLERY, 12, "down down pgdn", 1, 0},
        {"gallery home", List::GALLERY, 12, "down down home", 1, 0},
        {"keys without meaning only redraw", List::GALLERY, 12, "down x G P f1", 2, 0},
        {"an empty gallery", List::GALLERY, 0, "", 1, 0},
        {"up in an empty gallery leaves no bar", List::GALLERY, 0, "up", 0, 0},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine(c.keys);
        fill_index(c.list == List::ARTICLES ? article_index : picture_index, c.count);
        run_until_keys_run_out(c.list == List::ARTICLES ? run_article_list : run_gallery_list,
                               {block_of(menu_cursor)});
        EXPECT_EQ(menu_cursor.selected, c.selected);
        EXPECT_EQ(menu_cursor.list_top, c.list_top);
        // The article list shows 10 entry rows and the gallery 9, the gallery leaving the window's
        // last row blank.
        expect_rows(c.list == List::ARTICLES ? 10 : 9, c.count);
        if (c.list == List::GALLERY) { // window row 11 stays empty
            EXPECT_EQ(screen_text(screen_row_of(10), WINDOW_LEFT, WINDOW_LEFT + 68),
                      std::string(69, ' '));
        }
    }
}

TEST(TitleLists, ThirteenDownsShowEntriesEightToSeventeen) {
    std::string keys;
    for (int i = 0; i < 13; i++)
        keys += "down ";
    fresh_machine(keys);
    fill_index(article_index, 15);
    run_until_keys_run_out(run_article_list, {block_of(menu_cursor)});
    // Thirteen downs from entry 2 reach entry 15 with top 7, so row 1 shows entry 8, row 8 holds
    // the bar on entry 15, and rows 9 and 10 are past the count and blank.
    EXPECT_EQ(screen_text(screen_row_of(1), 7, 14), " Title 8");
    EXPECT_EQ(screen_text(screen_row_of(8), 7, 15), " Title 15");
    EXPECT_EQ(screen_attr(7, screen_row_of(8)), 0x1F);
    EXPECT_EQ(screen_text(screen_row_of(9), 6, 74), std::string(69, ' '));
    EXPECT_EQ(screen_text(screen_row_of(10), 6, 74), std::string(69, ' '));
}

TEST(TitleLists, TheBoxOverTheMainMenu) {
    fresh_machine("");
    fill_index(picture_index, 3);
    run_until_keys_run_out(run_gallery_list);
    struct CellCase {
        int column, row;
        uint8_t ch, attr;
    };
    // The box's edges and corners with their attributes, and the inside cells' background, around
    // the header row on row 6.
    const CellCase cells[] = {
        {5, 5, 220, 0x0F},  {75, 5, 220, 0x0F},  {5, 6, 219, 0x08},   {5, 17, 219, 0x08},
        {75, 6, 219, 0x7F}, {75, 17, 219, 0x7F}, {6, 17, 220, 0x78},  {74, 17, 220, 0x78},
        {6, 6, ' ', 0x7F},  {6, 7, ' ', 0x78},   {74, 16, ' ', 0x78},
    };
    for (const CellCase& c : cells) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        EXPECT_EQ(pc_cell(c.column, c.row)[0], c.ch);
        EXPECT_EQ(pc_cell(c.column, c.row)[1], c.attr);
    }
    EXPECT_EQ(screen_text(6, 6, 70),
              "    Ansi Title                                            Artist ");
    // Around the box the main menu picture stays.
    for (int row = 1; row <= 25; row++) {
        for (int column = 1; column <= 80; column++) {
            // Only columns 5 to 75 of rows 5 to 17 may differ from the main menu picture.
            if (column >= 5 && column <= 75 && row >= 5 && row <= 17) continue;
            const uint8_t* image = &MainMenuImage[((row - 1) * 80 + column - 1) * 2];
            ASSERT_EQ(pc_cell(column, row)[0], image[0]) << column << "," << row;
            ASSERT_EQ(pc_cell(column, row)[1], image[1]) << column << "," << row;
        }
    }
}

TEST(TitleLists, TheArticleHeader) {
    fresh_machine("");
    fill_index(article_index, 3);
    run_until_keys_run_out(run_article_list);
    EXPECT_EQ(screen_text(6, 6, 70),
              "    Article Title                                          Author");
    // The header's bright colour runs through column 70; from column 71 the box's own 0x78
    // remains.
    EXPECT_EQ(screen_attr(70, 6), 0x7F);
    EXPECT_EQ(screen_attr(71, 6), 0x78);
}

TEST(TitleLists, LongTitlesAndBylinesStayInTheirRow) {
    fresh_machine("");
    fill_index(article_index, 11);
    const std::string title_60 = std::string(" ").append(59, 'a');
    const std::string byline_30 = std::string(" ").append(29, 'b');
    const std::string title_80 = std::string(" ").append(79, 'c');
    const std::string byline_80 = std::string(" ").append(79, 'd');
    article_index.slots[2].title = title_60;
    article_index.slots[3].byline = byline_30;
    article_index.slots[10].byline = byline_80;
    article_index.slots[11].title = title_80; // on the window's bottom row
    run_until_keys_run_out(run_article_list);

    // A title of 60 shows its first 49 characters; the blank area follows.
    EXPECT_EQ(screen_text(screen_row_of(1), 7, 55), title_60.substr(0, 49));
    // Past the 49 title characters, columns 56 to 68 are blank, so nothing of a long title spills
    // into the byline area.
    EXPECT_EQ(screen_text(screen_row_of(1), 56, 68), std::string(13, ' '));
    // A byline of 30 ends in column 67 and starts left of the blank area.
    EXPECT_EQ(screen_text(screen_row_of(2), 43, 72), byline_30);
    EXPECT_EQ(screen_text(screen_row_of(2), 7, 14), " Title 3");
    // A byline of 80 keeps its first 67 characters, from column 1.
    EXPECT_EQ(screen_text(screen_row_of(9), 6, 72), byline_80.substr(0, 67));
    EXPECT_EQ(screen_attr(73, screen_row_of(9)), 0x78);
    // A title of 80 on the bottom row: nothing wraps, nothing scrolls.
    EXPECT_EQ(screen_text(screen_row_of(10), 7, 55), title_80.substr(0, 49));
    // On the bottom row the title's 67th character still stands in column 73 while column 74 keeps
    // 0x78; the header, the first row and the box's bottom edge are unchanged, so nothing
    // scrolled.
    EXPECT_EQ(screen_text(screen_row_of(10), 73, 73), title_80.substr(66, 1));
    EXPECT_EQ(screen_attr(74, screen_row_of(10)), 0x78);
    EXPECT_EQ(screen_text(6, 6, 22), "    Article Title");
    EXPECT_EQ(screen_text(screen_row_of(1), 7, 8), " a");
    EXPECT_EQ(pc_cell(6, 17)[0], 220);
}

// Bell, backspace and line feed in a title or byline are characters of the
// data file: shown in their cell, never moving the cursor or scrolling the box.
TEST(TitleLists, ControlBytesInTitlesAndBylinesAreShownAsGlyphs) {
    fresh_machine("");
    fill_index(article_index, 11);
    // The string is split so that b is not read as part of the \x0A hex escape.
    const std::string title = " a\x07\x08\x0A"
                              "b";
    const std::string byline = " c\x0A\x08\x07";
    article_index.slots[2].title = title;
    article_index.slots[2].byline = byline;
    article_index.slots[11].title = title; // on the window's bottom row
    article_index.slots[11].byline = byline;
    run_until_keys_run_out(run_article_list);

    for (int row : {screen_row_of(1), screen_row_of(10)}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(screen_text(row, 7, 55), padded(title, 49));
        EXPECT_EQ(screen_text(row, 56, 72), std::string(17 - byline.size(), ' ') + byline);
        // The backspace's cell has the title's colour: the bar on entry 2.
        EXPECT_EQ(screen_attr(10, row), row == screen_row_of(1) ? 0x1F : 0x7F);
    }
    EXPECT_EQ(screen_text(screen_row_of(2), 7, 14), " Title 3");
    EXPECT_EQ(screen_text(6, 6, 22), "    Article Title");
    EXPECT_EQ(pc_cell(6, 17)[0], 220);
}

struct LeaveCase {
    List list;
    const char* key;
};

TEST(TitleLists, LeavingPutsTheMainMenuBack) {
    const LeaveCase cases[] = {
        {List::ARTICLES, "esc"},    {List::ARTICLES, "q"}, {List::ARTICLES, "Q"},
        {List::GALLERY, "esc"},     {List::GALLERY, "q"},  {List::GALLERY, "Q"},
        {List::GALLERY, "#0 #113"},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(std::string(c.list == List::ARTICLES ? "articles " : "gallery ") + c.key);
        // One down then the leaving key, so the selection ends one past the start: 3 for articles,
        // 2 for the gallery.
        fresh_machine(std::string("down ") + c.key);
        fill_index(article_index, 15);
        fill_index(picture_index, 12);
        (c.list == List::ARTICLES ? run_article_list : run_gallery_list)();
        EXPECT_EQ(menu_cursor.selected, c.list == List::ARTICLES ? 3 : 2);
        // The whole screen must be byte-identical to MainMenuImage and the window back to full
        // size, columns from 1 and rows to 25.
        EXPECT_EQ(std::memcmp(pc.screen, MainMenuImage.data(), SCREEN_BYTES), 0);
        EXPECT_EQ(console.window.left, 1);
        EXPECT_EQ(console.window.bottom, 25);
    }
}

TEST(TitleLists, AfterAPictureTheListIsRedrawnAtTheSamePlaceAndFadedIn) {
    std::string dir = make_temp_dir("issue");
    write_file(dir + "/PICS.DAT", "\x9F"
                                  "one\r\n\xA0"
                                  "artist\r\n\r\n\x1B[1;1Hfirst\xA1\r\n"
                                  "\x9F"
                                  "two\r\n\xA0"
                                  "artist\r\n\r\n\x1B[1;1H\x1B[5Bsecond\r\n\xA1\r\n");
    ScopedDirectory in_dir(dir);
    // down selects the second picture, enter shows it, and esc leaves it; the list is still up
    // when the keys run out.
    fresh_machine("down enter esc");
    picture_index = TitleIndex{};
    picture_index.slots[1] = {" one", " artist"};
    picture_index.slots[2] = {" two", " artist"};
    run_until_keys_run_out(run_gallery_list, {block_of(menu_cursor), block_of(picture_viewer)});
    EXPECT_EQ(picture_viewer.picture_height, 7); // the second picture was shown
    EXPECT_EQ(menu_cursor.selected, 2);
    EXPECT_EQ(menu_cursor.list_top, 0);
    EXPECT_EQ(screen_text(screen_row_of(2), 7, 10), " two");
    EXPECT_EQ(screen_attr(7, screen_row_of(2)), 0x1F);
    // The list was faded back in fully: the DAC again holds the captured palette.
    EXPECT_EQ(std::memcmp(pc.dac, fader.captured_palette, DAC_BYTES), 0);
}

TEST(ListFrame, BarsAndLinesRunFromTheirSecondEnd) {
    reset_machine();
    console.text_attr = 0x33;
    // The row arguments are given from the higher row's end; equal ends draw nothing.
    draw_vertical_bar(4, 6, 6, 0x4E);
    EXPECT_EQ(console.text_attr, 0x33); // equal ends: nothing, not even the colour
    EXPECT_EQ(pc_cell(4, 6)[0], ' ');
    draw_vertical_bar(4, 3, 6, 0x4E);
    for (int row = 3; row <= 6; row++)
        EXPECT_EQ(pc_cell(4, row)[0], 219);
    // The bar is written from row 6 upward, so the cursor is left on row 3.
    EXPECT_EQ(cursor_row(), 3); // drawn from row 6 up to row 3
    draw_horizontal_line(10, 20, 10, 0x5A, true);
    // Unlike the bar, the line sets the colour even when its ends are equal and nothing is drawn.
    EXPECT_EQ(console.text_attr, 0x5A);
    EXPECT_EQ(pc_cell(10, 20)[0], ' ');
    // Drawing runs from the third argument, column 10, rightwards to column 12 on row 20, leaving
    // the cursor just past it at column 13.
    draw_horizontal_line(12, 20, 10, 0x5A, true);
    EXPECT_EQ(screen_text(20, 10, 12), "\xDF\xDF\xDF");
    EXPECT_EQ(screen_attr(11, 20), 0x5A);
    EXPECT_EQ(cursor_column(), 13);
}

} // namespace
