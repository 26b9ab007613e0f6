// Whole openings of the article viewer: reading the article, the exit keys,
// what the viewer leaves behind, and unusual files.
#include "articles/article_page.h"
#include "articles/article_viewer.h"
#include "articles/viewer_state.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "tests/articles/article_fixture.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>

namespace {

constexpr int RETURNED = 99; // exit code of a child whose viewer returned

class ArticleViewerTest : public ArticleTest {
  protected:
    // Every test starts with an intro record and a 100-line story, written into the fresh
    // directory.
    void SetUp() override {
        ArticleTest::SetUp();
        write("ARTICLE.DAT",
              article_bytes({{"intro", "ed", {"welcome"}}, {"story", "sam", numbered_lines(100)}}));
    }
};

TEST_F(ArticleViewerTest, ExitKeysEndTheViewing) {
    struct Case {
        const char* keys;
        int16_t top; // top_line when the viewer ended
    };
    // Esc, Enter and q end the viewer, while Q only pages down, which gives 12. A key after F1 is
    // taken by it and does not end the viewer, as the death test's "f1 q" and "f1 esc" show. So
    // the F1 case ends only at its last q, after Home has brought top_line back to 0.
    const Case cases[] = {
        {"esc", 0},    {"enter", 0},          {"q", 0},
        {"Q", 12},     {"down down up q", 1}, {"f1 x pgdn end f1 q home q", 0},
        {"#0 #27", 0}, {"x 9 left esc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        start(c.keys);
        view_article(" story", "ARTICLE.DAT");
        draw_page_rows(); // brings a pending top_line into range as the next pass would
        EXPECT_EQ(article_viewer.top_line, c.top);
    }
}

TEST_F(ArticleViewerTest, LeavesAClearScreenAndEmptySlots) {
    start("esc");
    // start turns fades off; they are turned back on here so that the palette really fades out on
    // the way out.
    fader.no_vga_effects = false;
    view_article(" story", "ARTICLE.DAT");
    for (int row = 1; row <= 25; row++)
        EXPECT_EQ(screen_text(row), std::string(80, ' '));
    EXPECT_EQ(console.window.top, 1);
    EXPECT_EQ(console.window.bottom, 25);
    for (int slot = 1; slot < LINE_SLOTS; slot++)
        EXPECT_TRUE(article_viewer.article_lines[slot].empty());
    for (uint8_t component : pc.dac)
        EXPECT_EQ(component, 0); // faded out for the caller's next screen
    EXPECT_FALSE(article_viewer.extended_pending);
}

using ArticleViewerDeathTest = ArticleViewerTest;

TEST_F(ArticleViewerDeathTest, KeysThatNeverEndTheViewing) {
    // With its keys used up, the run ends with exit code 0 while the viewer
    // still waits; a viewer that returned would exit with RETURNED instead.
    for (const char* keys : {"pgdn", "end", "down", "#0 #113", "#0 #81", "f1 pgdn", "f1 q",
                             "f1 esc", "8 2 G H I O P ;"}) {
        SCOPED_TRACE(keys);
        // EXPECT_EXIT runs the block in a child process, so the exit call and the viewer's endless
        // wait end only that child.
        EXPECT_EXIT(
            {
                start(keys);
                view_article(" story", "ARTICLE.DAT");
                std::exit(RETURNED);
            },
            testing::ExitedWithCode(0), "");
    }
}

// Without the data file the viewer ends the whole program, with exit code 2.
TEST_F(ArticleViewerDeathTest, MissingArticleFileEndsTheProgramWithError2) {
    std::remove("ARTICLE.DAT");
    EXPECT_EXIT(
        {
            start("esc");
            view_article(" story", "ARTICLE.DAT");
        },
        testing::ExitedWithCode(2), "");
}

// Alternates a found and a missing article, each ended in turn by q, Esc or Enter. The equal
// descriptor counts before and after show that every opening gives its file back, whether or not
// the title was found.
TEST_F(ArticleViewerTest, OpeningsNeverRunOutOfFileHandles) {
    constexpr int OPENINGS = 1100; // more than the usual limit of open files
    std::string keys;
    for (int i = 0; i < OPENINGS; i++)
        keys += (i % 3 == 0) ? "q " : (i % 3 == 1) ? "esc " : "enter ";
    start(keys);
    const int before = open_descriptors();
    for (int i = 0; i < OPENINGS; i++)
        view_article(i % 2 ? " story" : " gone", "ARTICLE.DAT");
    EXPECT_EQ(open_descriptors(), before);
}

TEST_F(ArticleViewerTest, SameArticleTwiceShowsTheSameText) {
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        start("x");
        open_article_view(" story", "ARTICLE.DAT");
        run_page_pass();
        EXPECT_EQ(screen_text(7, 1, 6), "line 1");
        EXPECT_EQ(screen_text(24, 1, 7), "line 18");
        EXPECT_EQ(article_viewer.line_count, 100);
        close_article_view();
    }
}

// The file is renamed in mixed case but still asked for as "ARTICLE.DAT"; the intro's text is read
// all the same.
TEST_F(ArticleViewerTest, DataFileNameInAnyLetterCase) {
    std::rename("ARTICLE.DAT", "Article.Dat");
    start("x");
    open_article_view(" intro", "ARTICLE.DAT");
    EXPECT_EQ(article_viewer.article_lines[0], "welcome");
}

struct BodyCase {
    const char* name;
    std::string bytes; // the file; the wanted title is " story"
    int16_t line_count;
    bool end_seen;
    std::vector<std::string> first_lines;
    std::string byline;
};

// The lines of numbered_lines as raw CR LF text, for files that are built without article_bytes.
std::string numbered_text(int count) {
    std::string text;
    for (const std::string& line : numbered_lines(count))
        text += line + "\r\n";
    return text;
}

TEST_F(ArticleViewerTest, ReadingTheArticleBody) {
    // In the first case the end line closes the body, so " rest" after its marker and the "next"
    // line are not read. The blank line counts as a line, which gives 3. A line longer than 80
    // bytes is cut to 80. The body holds at most 250 lines, and when lines are cut off, end_seen
    // is false. The byline is kept with a leading blank.
    const BodyCase cases[] = {
        {"byline, lines and end line",
         "\x9Fstory\r\n\xA0sam\r\na\r\n\r\nc\r\n\xA1 rest\r\nnext\r\n",
         3,
         true,
         {"a", "", "c", ""},
         " sam"},
        {"end line right after the byline",
         "\x9Fstory\r\n\xA0sam\r\n\xA1\r\n",
         0,
         true,
         {""},
         " sam"},
        {"title lines inside are dropped, a second byline replaces the first",
         "\x9Fstory\r\n\xA0sam\r\na\r\n\x9Fstray\r\nb\r\n\xA0"
         "al\r\nc\r\n\xA1\r\n",
         3,
         true,
         {"a", "b", "c", ""},
         " al"},
        {"the first of two equal titles",
         "\x9Fstory\r\n\xA0one\r\nA\r\n\xA1\r\n"
         "\x9Fstory\r\n\xA0two\r\nB\r\n\xA1\r\n",
         1,
         true,
         {"A", ""},
         " one"},
        {"a text line keeps 80 bytes",
         "\x9Fstory\r\n\xA0sam\r\n" + std::string(100, 'w') + "\r\nnext\r\n\xA1\r\n",
         2,
         true,
         {std::string(80, 'w'), "next", ""},
         " sam"},
        {"no end line before the end of the file",
         "\x9Fstory\r\n\xA0sam\r\na\r\nb\r\nc",
         3,
         false,
         {"a", "b", "c", ""},
         " sam"},
        {"Ctrl-Z ends the article",
         "\x9Fstory\r\n\xA0sam\r\na\r\nb\x1A"
         "c\r\n\xA1\r\n",
         2,
         false,
         {"a", "b", ""},
         " sam"},
        {"exactly 250 lines",
         "\x9Fstory\r\n\xA0sam\r\n" + numbered_text(250) + "\xA1\r\n",
         250,
         true,
         {"line 1", "line 2"},
         " sam"},
        {"251 lines",
         "\x9Fstory\r\n\xA0sam\r\n" + numbered_text(251) + "\xA1\r\n",
         250,
         false,
         {"line 1"},
         " sam"},
        {"300 lines without end line",
         "\x9Fstory\r\n\xA0sam\r\n" + numbered_text(300),
         250,
         false,
         {"line 1"},
         " sam"},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        start("");
        write("ARTICLE.DAT", c.bytes);
        open_article_view(" story", "ARTICLE.DAT");
        EXPECT_EQ(article_viewer.line_count, c.line_count);
        EXPECT_EQ(article_viewer.end_seen, c.end_seen);
        EXPECT_EQ(article_viewer.article_byline, c.byline);
        for (size_t slot = 0; slot < c.first_lines.size(); slot++)
            EXPECT_EQ(article_viewer.article_lines[slot], c.first_lines[slot]) << slot;
        // The slot right after the last line is empty in every case; with line_count 0 that is
        // slot 0.
        EXPECT_TRUE(article_viewer.article_lines[c.line_count].empty());
        close_article_view();
    }
}

TEST_F(ArticleViewerTest, LongArticleWithoutEndLineAgreesWithPageAndIndicator) {
    write("ARTICLE.DAT", "\x9Fstory\r\n\xA0sam\r\n" + numbered_text(300));
    start("end");
    open_article_view(" story", "ARTICLE.DAT");
    run_page_pass(); // the prefix byte
    run_page_pass();
    draw_page_rows();
    EXPECT_EQ(article_viewer.top_line, 240);
    EXPECT_EQ(screen_text(7, 1, 8), "line 241");
    EXPECT_EQ(screen_text(16, 1, 8), "line 250");
    EXPECT_EQ(screen_attr(1, 16), 8);
    for (int row = 17; row <= 24; row++) // slots 250 to 257: nothing
        EXPECT_EQ(screen_text(row, 1, 79), std::string(79, ' '));
    EXPECT_EQ(screen_text(1, 71, 79), "end/end  ");
    article_viewer.top_line = 238;
    draw_page_rows();
    EXPECT_EQ(screen_text(1, 71, 79), "239/250  ");
}

// An article without a byline shows the byline of the article opened before it.
TEST_F(ArticleViewerTest, AnArticleWithoutBylineShowsTheAuthorReadBefore) {
    write("ARTICLE.DAT", article_bytes({{"first", "alice", {"a"}}, {"second", "", {"b"}}}));
    start("esc x");
    view_article(" first", "ARTICLE.DAT");
    open_article_view(" second", "ARTICLE.DAT");
    EXPECT_EQ(screen_text(5, 48, 61), "Author:[alice]");
}

// A missing title shows an empty author, but that empty value is not kept: the next article
// without a byline still shows alice.
TEST_F(ArticleViewerTest, TheMissingArticlesEmptyAuthorIsNotKept) {
    write("ARTICLE.DAT", article_bytes({{"first", "alice", {"a"}}, {"second", "", {"b"}}}));
    start("esc esc esc");
    view_article(" first", "ARTICLE.DAT");
    open_article_view(" gone", "ARTICLE.DAT");
    EXPECT_FALSE(article_viewer.found);
    EXPECT_EQ(screen_text(5, 48, 55), "Author:]");
    run_page_pass();
    close_article_view();
    open_article_view(" second", "ARTICLE.DAT");
    EXPECT_EQ(screen_text(5, 48, 61), "Author:[alice]");
}

TEST_F(ArticleViewerTest, TitleNotInTheFileStopsAtItsEnd) {
    start("esc x");
    view_article(" story", "ARTICLE.DAT"); // an author from an earlier article
    // The wanted title appears only after a Ctrl-Z byte, so the search stops before reaching it.
    write("ARTICLE.DAT", article_bytes({{"other", "x", numbered_lines(20)}}) + "\x1A\x9Fstory\r\n");
    open_article_view(" story", "ARTICLE.DAT");
    EXPECT_FALSE(article_viewer.found);
    // The single line is the not-found message shown in page row 1.
    EXPECT_EQ(article_viewer.line_count, 1);
    run_page_pass();
    EXPECT_EQ(screen_text(7, 1, 40), "  (this article is not in ARTICLE.DAT)  ");
    EXPECT_EQ(screen_text(5, 3, 15), "Title:[story]");
    // The author read earlier is not shown for a title that was not found.
    EXPECT_EQ(screen_text(5, 48, 55), "Author:]");
    EXPECT_EQ(screen_text(1, 71, 79), "end/end  ");
}

} // namespace
