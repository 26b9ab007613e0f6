// The page of the article viewer: rows, colours, colour codes, the limits of
// top_line and unusual lines.
#include "articles/article_page.h"
#include "articles/article_viewer.h"
#include "articles/viewer_state.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "tests/articles/article_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

constexpr int FIRST_PAGE_ROW = 7; // screen row of page row 1

// Pads to width, 79 by default, which is the span page_row reads, so a row is compared together
// with its trailing blanks.
std::string padded(const std::string& text, size_t width = 79) {
    return text + std::string(width - text.size(), ' ');
}

// Every scripted key byte is read by a page pass of its own.
int queued_key_bytes() {
    // Sums byte_count rather than counting keys, because an extended key needs one pass for its
    // prefix byte and one for its code.
    int bytes = 0;
    for (const ScriptedKey& key : headless.keys)
        bytes += key.byte_count;
    return bytes;
}

class ArticlePageTest : public ArticleTest {
  protected:
    // The wanted article is the second record, after an intro, and it is looked up as " story"
    // with a leading blank.
    void open_article(const std::vector<std::string>& lines, const std::string& byline = "me") {
        write("ARTICLE.DAT", article_bytes({{"intro", "ed", {"hello"}}, {"story", byline, lines}}));
        open_article_view(" story", "ARTICLE.DAT");
    }
    // Sets top_line directly and redraws without reading a key, so a test can show any position,
    // even one out of range.
    void show(int16_t top) {
        article_viewer.top_line = top;
        draw_page_rows();
    }
    // Page row n is screen row n + 6; only columns 1 to 79 are compared, and column 80 is tested
    // on its own.
    static std::string page_row(int row) { return screen_text(FIRST_PAGE_ROW + row - 1, 1, 79); }
    static uint8_t row_attr(int row, int column = 1) {
        return screen_attr(column, FIRST_PAGE_ROW + row - 1);
    }
};

// On a full page, rows 1 and 18 are dark grey, rows 2 and 17 light grey and the rows between
// bright white; screen row 25 stays blank.
TEST_F(ArticlePageTest, HundredLinesAtTheTop) {
    open_article(numbered_lines(100));
    ASSERT_EQ(article_viewer.line_count, 100);
    EXPECT_TRUE(article_viewer.end_seen);
    show(0);
    const uint8_t colors[18] = {8, 7, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 7, 8};
    for (int row = 1; row <= 18; row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(page_row(row), padded("line " + std::to_string(row)));
        EXPECT_EQ(row_attr(row), colors[row - 1]);
        EXPECT_EQ(row_attr(row, 79), colors[row - 1]);
    }
    EXPECT_EQ(screen_text(25), std::string(80, ' '));
}

TEST_F(ArticlePageTest, HundredLinesAtTheLastTopLine) {
    open_article(numbered_lines(100));
    show(90);
    EXPECT_EQ(page_row(1), padded("line 91"));
    EXPECT_EQ(page_row(10), padded("line 100"));
    EXPECT_EQ(row_attr(9), 7);  // the line before the last
    EXPECT_EQ(row_attr(10), 8); // the last line
    // Rows 11 to 15 keep the colour of the row above; 16 to 18 have their own.
    const uint8_t empty_colors[8] = {8, 8, 8, 8, 8, 15, 7, 8};
    for (int row = 11; row <= 18; row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(page_row(row), padded(""));
        EXPECT_EQ(row_attr(row), empty_colors[row - 11]);
    }
}

struct TopCase {
    int16_t start;
    const char* keys; // one page pass each
    int16_t expected;
};

TEST_F(ArticlePageTest, TopLineStaysWithinTheArticle) {
    const TopCase cases[] = {
        {0, "up", 0},      {0, "8", 0},      {0, "pgup", 0},   {5, "pgup", 0},
        {0, "down", 1},    {0, "2", 1},      {90, "down", 90}, {90, "2", 90},
        {0, "pgdn", 12},   {85, "pgdn", 90}, {0, "end", 90},   {50, "home", 0},
        {40, "up up", 38}, {40, "pgup", 28}, {0, "Q", 12},     {0, "q x left", 0},
        {0, "O", 90},      {50, "G", 0},     {50, "H", 49},    {50, "P", 51},
        {50, "I", 38},     {-7, "x", 0},     {500, "x", 90},   {88, "pgdn pgup", 78},
    };
    for (const TopCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.keys);
        start(c.keys);
        open_article(numbered_lines(100));
        article_viewer.top_line = c.start;
        // One run_page_pass per queued byte, so every key is fully taken before the page is
        // checked.
        for (int pass = 0; pass < queued_key_bytes(); pass++)
            run_page_pass();
        draw_page_rows();
        EXPECT_EQ(article_viewer.top_line, c.expected);
        EXPECT_EQ(page_row(1), padded("line " + std::to_string(c.expected + 1)));
    }
}

// With 5 lines every key leaves top_line at 0, and the colour ramp shrinks to 8, 7, 15, 7, 8.
TEST_F(ArticlePageTest, FiveLinesNeverScroll) {
    for (const char* key : {"down", "pgdn", "end", "2", "Q", "up", "home"}) {
        SCOPED_TRACE(key);
        start(key);
        open_article(numbered_lines(5));
        run_page_pass();
        draw_page_rows();
        EXPECT_EQ(article_viewer.top_line, 0);
        const uint8_t colors[5] = {8, 7, 15, 7, 8};
        for (int row = 1; row <= 5; row++) {
            EXPECT_EQ(page_row(row), padded("line " + std::to_string(row)));
            EXPECT_EQ(row_attr(row), colors[row - 1]);
        }
        EXPECT_EQ(page_row(6), padded(""));
    }
}

TEST_F(ArticlePageTest, ColourCodesColourTheRestOfOneWord) {
    // The literal is split after each escape so that the letters after it are not read as more hex
    // digits. Each code byte is not shown and colours the rest of its word.
    open_article({"plain \xACred word",
                  "\xAA"
                  "blue \xAB"
                  "green",
                  "x \xAC"});
    show(0);
    // Row 1 (colour 8 here is overridden by nothing: 3 lines, so row 1 is
    // line_count - 3 and keeps the page's dark grey).
    EXPECT_EQ(page_row(1), padded("plain red word"));
    EXPECT_EQ(row_attr(1), 8);
    for (int column = 7; column <= 9; column++)
        EXPECT_EQ(row_attr(1, column), 0x0C);
    EXPECT_EQ(row_attr(1, 10), 8); // the blank goes back to the row colour
    EXPECT_EQ(row_attr(1, 11), 8);
    EXPECT_EQ(page_row(2), padded("blue green"));
    EXPECT_EQ(row_attr(2, 1), 0x09);
    EXPECT_EQ(row_attr(2, 5), 7);
    EXPECT_EQ(row_attr(2, 6), 0x0A);
    // A code at the line's end colours the padding blanks.
    EXPECT_EQ(page_row(3), padded("x "));
    EXPECT_EQ(row_attr(3, 3), 0x0C);
    EXPECT_EQ(row_attr(3, 79), 0x0C);
    // The row colour comes back for the next row.
    EXPECT_EQ(row_attr(4), 8);
}

// Column 80 is left alone by a 79-byte line and written only by an 80-byte one. Screen row 25
// stays blank even when the last page row is full.
TEST_F(ArticlePageTest, ColumnEightyIsOnlyWrittenByAFullLine) {
    std::vector<std::string> lines = numbered_lines(30);
    lines[0] = std::string(79, 'a');
    lines[1] = std::string(80, 'b');
    lines[17] = std::string(80, 'c'); // page row 18
    open_article(lines);
    // Planted before drawing, so it shows whether the padding of row 1 reaches column 80.
    pc_cell(80, FIRST_PAGE_ROW)[0] = '#';
    show(0);
    EXPECT_EQ(page_row(1), std::string(79, 'a'));
    EXPECT_EQ(screen_text(FIRST_PAGE_ROW, 80, 80), "#");
    EXPECT_EQ(screen_text(FIRST_PAGE_ROW + 1), std::string(80, 'b'));
    EXPECT_EQ(page_row(3), padded("line 3"));
    // The last page row does not scroll the page.
    EXPECT_EQ(screen_text(FIRST_PAGE_ROW + 17), std::string(80, 'c'));
    EXPECT_EQ(screen_text(25), std::string(80, ' '));
    EXPECT_EQ(page_row(17), padded("line 17"));
    EXPECT_EQ(screen_text(1, 71, 76), "1/30  ");
}

// Control bytes inside a line are drawn as glyphs in place. The unchanged beep count shows that
// the bell byte made no sound.
TEST_F(ArticlePageTest, ControlBytesAreShownAsGlyphs) {
    open_article({"a\x07"
                  "b\x08"
                  "c\n"
                  "d\x1b"
                  "e\x01"});
    const uint64_t beeps = pc.beeps;
    show(0);
    EXPECT_EQ(page_row(1), padded("a\x07"
                                  "b\x08"
                                  "c\n"
                                  "d\x1b"
                                  "e\x01"));
    EXPECT_EQ(page_row(2), padded(""));
    EXPECT_EQ(pc.beeps, beeps);
}

// The title and byline in header row 5 are drawn in brackets, with their control bytes as glyphs
// too.
TEST_F(ArticlePageTest, ControlBytesInTheHeaderAreGlyphsToo) {
    write("ARTICLE.DAT", article_bytes({{"a\x08z", "b\x07y", {"text"}}}));
    const uint64_t beeps = pc.beeps;
    open_article_view(" a\x08z", "ARTICLE.DAT");
    EXPECT_EQ(screen_text(5, 9, 13), "[a\x08z]");
    EXPECT_EQ(screen_text(5, 55, 59), "[b\x07y]");
    EXPECT_EQ(pc.beeps, beeps);
}

} // namespace
