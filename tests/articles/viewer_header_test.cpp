// The viewer's header: title and author, position indicator, progress bar,
// and the help box.
#include "articles/article_page.h"
#include "articles/article_viewer.h"
#include "articles/viewer_header.h"
#include "articles/viewer_state.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "tests/articles/article_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

const std::string BLOCK = "\xDB", DARK = "\xB2", MEDIUM = "\xB1", LIGHT = "\xB0";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

// The 11 cells of the progress field.
std::string bar(const std::string& cells, int blanks) {
    return cells + std::string(static_cast<size_t>(blanks), ' ');
}

class ViewerHeaderTest : public ArticleTest {
  protected:
    void open_article(int line_count, const std::string& title = "story",
                      const std::string& byline = "me") {
        write("ARTICLE.DAT", article_bytes({{title, byline, numbered_lines(line_count)}}));
        open_article_view(" " + title, "ARTICLE.DAT");
    }
    void show(int16_t top) {
        article_viewer.top_line = top;
        draw_page_rows();
    }
};

struct PositionCase {
    int line_count;
    int16_t top;
    std::string indicator; // from column 71
    std::string field;     // columns 66 to 76
};

TEST_F(ViewerHeaderTest, PositionAndProgress) {
    const PositionCase cases[] = {
        {100, 0, "1/100  ", bar("", 11)},
        {100, 1, "2/100  ", bar(BLOCK + LIGHT, 9)},
        {100, 20, "21/100  ", bar(repeat(BLOCK, 3) + LIGHT, 7)},
        {100, 88, "89/100  ", bar(repeat(BLOCK, 9), 2)}, // exactly 10.0: the last test is strict
        {100, 89, "end/end  ", bar(repeat(BLOCK, 10) + LIGHT, 0)},
        {100, 90, "end/end  ", bar(repeat(BLOCK, 10) + LIGHT, 0)},
        {50, 1, "2/50  ", bar(repeat(BLOCK, 2) + MEDIUM, 8)},
        {50, 2, "3/50  ", bar(repeat(BLOCK, 2) + DARK, 8)},
        {11, 0, "end/end  ", bar("", 11)},
        {12, 0, "1/12  ", bar("", 11)},
        {0, 0, "end/end  ", bar("", 11)},
        {250, 238, "239/250  ", bar(repeat(BLOCK, 9), 2)},
        {250, 237, "238/250  ", bar(repeat(BLOCK, 9) + DARK, 1)},
        {250, 1, "2/250  ", bar(MEDIUM, 10)}, // 5.2 % rounds to 5, 0.52 is a medium rest
        {100, 3, "4/100  ", bar(BLOCK + MEDIUM, 9)},
        // Rests of exactly 0.4 and 0.7 draw nothing, on every page alike.
        {100, 2, "3/100  ", bar(BLOCK, 10)},              // 1.4
        {50, 5, "6/50  ", bar(repeat(BLOCK, 3), 8)},      // 3.4
        {100, 15, "16/100  ", bar(repeat(BLOCK, 2), 9)},  // 2.7
        {100, 45, "46/100  ", bar(repeat(BLOCK, 5), 6)},  // 5.7
        {100, 55, "56/100  ", bar(repeat(BLOCK, 6), 5)},  // 6.7
        {25, 14, "end/end  ", bar(repeat(BLOCK, 10), 1)}, // 10.4
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.line_count) + " lines at " + std::to_string(c.top));
        open_article(c.line_count);
        show(c.top);
        ASSERT_EQ(article_viewer.top_line, c.top);
        EXPECT_EQ(screen_text(1, 71, 70 + static_cast<int>(c.indicator.size())), c.indicator);
        const size_t slash = c.indicator.find('/');
        EXPECT_EQ(screen_attr(71, 1), 0x0F);
        EXPECT_EQ(screen_attr(71 + static_cast<int>(slash), 1), 0x08);
        EXPECT_EQ(screen_attr(72 + static_cast<int>(slash), 1), 0x0F);
        EXPECT_EQ(screen_text(3, 66, 76), c.field);
        for (int column = 66; column <= 76; column++)
            EXPECT_EQ(screen_attr(column, 3), 0x19);
    }
}

TEST_F(ViewerHeaderTest, ScrollingBackShortensTheBarAndIndicator) {
    open_article(100);
    show(90);
    show(1);
    EXPECT_EQ(screen_text(1, 71, 79), "2/100    ");
    EXPECT_EQ(screen_text(3, 66, 76), bar(BLOCK + LIGHT, 9));
}

TEST_F(ViewerHeaderTest, PositionKeepsTheTextWindowAndCursor) {
    open_article(30);
    move_cursor(4, 6);
    draw_position(0);
    EXPECT_EQ(console.window.top, 7);
    EXPECT_EQ(cursor_column(), 4);
    EXPECT_EQ(cursor_row(), 6);
    EXPECT_EQ(console.text_attr, 0x07);
}

TEST_F(ViewerHeaderTest, TitleAndAuthorInBrackets) {
    open_article(3, "Hello", "World");
    EXPECT_EQ(screen_text(5, 3, 15), "Title:[Hello]");
    EXPECT_EQ(screen_text(5, 48, 61), "Author:[World]");
    EXPECT_EQ(screen_attr(3, 5), 0x07);
    EXPECT_EQ(screen_attr(9, 5), 0x08);
    EXPECT_EQ(screen_attr(10, 5), 0x0F);
    EXPECT_EQ(screen_attr(14, 5), 0x0F);
    EXPECT_EQ(screen_attr(15, 5), 0x08);
    EXPECT_EQ(screen_attr(48, 5), 0x07);
    EXPECT_EQ(screen_attr(55, 5), 0x08);
    EXPECT_EQ(screen_attr(56, 5), 0x0F);
    EXPECT_EQ(screen_attr(61, 5), 0x08);
}

TEST_F(ViewerHeaderTest, EmptyTitleAndBylineShowOnlyTheirClosingBrackets) {
    // An empty index title matches before any line is read; the article has
    // no byline line, and none was read before in this run.
    write("ARTICLE.DAT", "first line\r\nsecond\r\n\xA1\r\n");
    open_article_view("", "ARTICLE.DAT");
    EXPECT_EQ(screen_text(5, 3, 9), "Title:]");
    EXPECT_EQ(screen_attr(9, 5), 0x08);
    EXPECT_EQ(screen_text(5, 48, 55), "Author:]");
    EXPECT_EQ(screen_attr(55, 5), 0x08);
    EXPECT_EQ(article_viewer.line_count, 2);
}

TEST_F(ViewerHeaderTest, HelpBoxOverThePage) {
    start("f1 x");
    write("ARTICLE.DAT",
          article_bytes({{"story", "me", std::vector<std::string>(30, std::string(79, 'x'))}}));
    open_article_view(" story", "ARTICLE.DAT");
    EXPECT_FALSE(run_page_pass()); // the prefix byte
    EXPECT_FALSE(run_page_pass()); // F1: the box, closed by 'x'
    const std::string rows[] = {
        "  lUCIDAwN #1 Article Viewing Help  ", std::string(36, ' '),
        " up    -  scroll article up 1 line  ", " dn    -  scroll article down 1 line",
        " pgup  -  scroll article up a lot =)", " pgdn  -  scroll article down a lot ",
        " esc,Q -  return to previous menu   ", "  F1   -  help screen, dumbass      ",
    };
    for (int row = 0; row < 8; row++) {
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(screen_text(7 + row, 20, 55), rows[row]);
    }
    EXPECT_EQ(screen_text(16, 20, 20), " ");
    EXPECT_EQ(screen_text(16, 55, 55), " ");
    for (int row = 7; row <= 17; row++) {
        EXPECT_EQ(screen_attr(20, row), 0x7F);
        EXPECT_EQ(screen_attr(55, row), 0x7F);
    }
    // The shadow: right of the box and under it, blanks in black.
    EXPECT_EQ(screen_text(10, 56, 58), "  x");
    EXPECT_EQ(screen_attr(56, 10), 0x07);
    EXPECT_EQ(screen_text(18, 20, 58), std::string("x").append(37, ' ').append("x"));
    EXPECT_EQ(screen_text(19, 20, 58), std::string(39, 'x'));
    EXPECT_EQ(article_viewer.top_line, 0);
    // The next pass covers the box and its shadow.
    pc_push_key_byte('x');
    run_page_pass();
    EXPECT_EQ(screen_text(10, 1, 79), std::string(79, 'x'));
    EXPECT_EQ(screen_text(18, 1, 79), std::string(79, 'x'));
}

struct HelpCase {
    const char* keys;
    int passes;
    int16_t top; // after the passes and the next draw
    bool box_shown_last;
};

TEST_F(ViewerHeaderTest, KeysThatCloseTheHelpBox) {
    const HelpCase cases[] = {
        // The box reads only PgDn's prefix; the next pass pages down and stays.
        {"f1 pgdn", 3, 12, false},
        // 'q' closes the box only.
        {"f1 q", 2, 0, true},
        // F1 in the box: its prefix closes it, its scan code opens it again.
        {"f1 f1 x", 3, 0, true},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.keys);
        start(c.keys);
        open_article(100);
        for (int pass = 0; pass < c.passes; pass++)
            EXPECT_FALSE(run_page_pass());
        EXPECT_EQ(screen_text(7, 20, 28) == "  lUCIDAw", c.box_shown_last);
        draw_page_rows();
        EXPECT_EQ(article_viewer.top_line, c.top);
        EXPECT_FALSE(article_viewer.extended_pending);
    }
}

} // namespace
