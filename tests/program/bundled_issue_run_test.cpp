// Whole runs through the bundled issue: every entry of both title lists,
// reached with the list keys and opened, shows its own article or picture.
// Going through every entry covers the first, the last and the entries on
// which the lists scroll, whatever the issue holds.
#include "articles/title_index.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"
#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "tests/program/magazine_run.h"
#include "tests/support/in_process_run.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// From the title screen to each list: the second and third main-menu items.
const std::string TO_ARTICLES = "x down enter ";
const std::string TO_GALLERY = "x down down enter ";

// The list window's first entry row and the screen column of a title's
// leading blank.
constexpr int FIRST_ENTRY_ROW = 7;
constexpr int TITLE_COLUMN = 7;

std::string utf8(std::string_view cp437) {
    std::string text;
    for (char c : cp437)
        text += cp437_utf8(static_cast<uint8_t>(c));
    return text;
}

// The text lines of the article whose title line is title (marker replaced
// by a blank, as the index keeps it), read straight from the file.
std::vector<std::string> article_text(const std::string& dir, const std::string& title) {
    std::string data = read_file(dir + "/ARTICLE.DAT");
    std::vector<std::string> lines;
    for (size_t at = 0; at < data.size();) {
        size_t end = data.find("\r\n", at);
        if (end == std::string::npos) end = data.size();
        lines.push_back(data.substr(at, end - at));
        at = end + 2;
    }
    std::string key = "\x9F" + title.substr(1);
    std::vector<std::string> text;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i] != key) continue;
        // The byline line follows the title line; the end line closes the text.
        for (size_t k = i + 2; k < lines.size() && (lines[k].empty() || lines[k][0] != '\xA1'); k++)
            text.push_back(lines[k]);
        break;
    }
    return text;
}

// A text line as a page row shows it: colour codes take no cell, and the
// row is blank after the text.
std::string page_row(const std::string& line) {
    std::string row;
    int cells = 0;
    for (char c : line) {
        uint8_t byte = static_cast<uint8_t>(c);
        if (byte == 0xAA || byte == 0xAB || byte == 0xAC) continue;
        row += cp437_utf8(byte);
        cells++;
    }
    return row + std::string(80 - cells, ' ');
}

// The bundled data files alone in a directory: the reader looks for them in
// the current directory, and no tune is chosen.
std::string bundled_issue_dir() {
    std::string dir = make_temp_dir("issue");
    for (const char* name : {"ARTICLE.DAT", "PICS.DAT"})
        fs::copy_file(fs::path(LUCIDAWN_SOURCE_DIR) / "issue" / name, fs::path(dir) / name);
    return dir;
}

struct Indexes {
    TitleIndex articles;
    TitleIndex pictures;
};

// Both title indexes, read the way start-up reads them, and kept apart from
// the machine, which later resets empty.
void load_indexes(const std::string& dir, Indexes* indexes) {
    ScopedDirectory in_dir(dir);
    reset_machine();
    FILE* articles = std::fopen("ARTICLE.DAT", "rb");
    ASSERT_NE(articles, nullptr);
    load_article_index(articles);
    std::fclose(articles);
    load_picture_index("PICS.DAT");
    *indexes = Indexes{article_index, picture_index};
}

std::string downs(int count) {
    std::string keys;
    for (int k = 0; k < count; k++)
        keys += "down ";
    return keys;
}

// The entry row that carries the bar, or "" when none does.
std::string highlighted_entry_row(const HeadlessRun& run) {
    if (run.rows.size() != 25) return "";
    for (int row = FIRST_ENTRY_ROW; row <= 16; row++) {
        if (run.attr_rows[row - 1].substr((TITLE_COLUMN - 1) * 2, 2) == "1F")
            return run.rows[row - 1];
    }
    return "";
}

// The title as the list draws it: its leading blank, then blanks up to the
// byline area (a title fills at most 49 cells of the bar).
bool shows_title(const std::string& row, const std::string& title) {
    return row.find(utf8(title) + " ") != std::string::npos;
}

TEST(BundledIssueRun, EveryArticleOfTheListOpensWithItsOwnTitleAndAuthor) {
    std::string dir = bundled_issue_dir();
    Indexes indexes;
    load_indexes(dir, &indexes);
    int count = count_titles(indexes.articles);
    ASSERT_GE(count, 2) << "the list shows the articles after the introduction";
    // The list starts on entry 2: entry 1 is the introduction.
    for (int entry = 2; entry <= count; entry++) {
        const IndexEntry& article = indexes.articles.slots[entry];
        SCOPED_TRACE(article.title);
        std::string keys = SILENCE_KEYS + TO_ARTICLES + downs(entry - 2);

        HeadlessRun viewer = run_headless(dir, keys + "enter");
        ASSERT_EQ(viewer.rows.size(), 25u);
        EXPECT_EQ(viewer.field("end"), "waiting for key");
        const std::string& header = viewer.rows[4];
        EXPECT_NE(header.find("Title:[" + utf8(article.title.substr(1)) + "]"), std::string::npos)
            << header;
        EXPECT_NE(header.find("Author:[" + utf8(article.byline.substr(1)) + "]"), std::string::npos)
            << header;

        // The page shows the article's own first lines from screen row 7 on.
        std::vector<std::string> text = article_text(dir, article.title);
        ASSERT_FALSE(text.empty());
        for (size_t line = 0; line < text.size() && line < 18; line++)
            EXPECT_EQ(viewer.rows[6 + line], page_row(text[line])) << "page row " << line + 1;

        // Back in the list, the bar is still on the entry that was opened.
        HeadlessRun list = run_headless(dir, keys + "enter esc");
        EXPECT_TRUE(shows_title(highlighted_entry_row(list), article.title))
            << highlighted_entry_row(list);
    }
}

// The first page of a picture, drawn by the picture viewer in a child process
// of its own: the whole screen as the headless dump shows it.
std::string picture_to_open;

void open_picture() {
    show_picture(picture_to_open);
}

HeadlessRun first_page_of(const std::string& dir, const std::string& title) {
    ScopedDirectory in_dir(dir);
    reset_machine();
    init_gallery();
    picture_to_open = title;
    run_until_keys_run_out(open_picture);
    HeadlessRun page;
    page.dump = headless_dump("waiting for key");
    split_dump(page.dump, &page.rows, &page.attr_rows);
    return page;
}

TEST(BundledIssueRun, EveryPictureOfTheListOpensAsItself) {
    std::string dir = bundled_issue_dir();
    Indexes indexes;
    load_indexes(dir, &indexes);
    int count = count_titles(indexes.pictures);
    ASSERT_GE(count, 1);
    for (int entry = 1; entry <= count; entry++) {
        const IndexEntry& picture = indexes.pictures.slots[entry];
        SCOPED_TRACE(picture.title);
        std::string keys = SILENCE_KEYS + TO_GALLERY + downs(entry - 1);

        HeadlessRun list = run_headless(dir, keys);
        EXPECT_TRUE(shows_title(highlighted_entry_row(list), picture.title))
            << highlighted_entry_row(list);

        HeadlessRun viewer = run_headless(dir, keys + "enter");
        EXPECT_EQ(viewer.field("end"), "waiting for key");
        HeadlessRun expected = first_page_of(dir, picture.title);
        ASSERT_EQ(expected.rows.size(), 25u);
        EXPECT_EQ(viewer.rows, expected.rows);
        EXPECT_EQ(viewer.attr_rows, expected.attr_rows);
    }
}

// Up from the first picture wraps to the last one, with the list scrolled so
// that it stands on row 8 when there are more entries than rows.
TEST(BundledIssueRun, UpFromTheFirstPictureOpensTheLast) {
    std::string dir = bundled_issue_dir();
    Indexes indexes;
    load_indexes(dir, &indexes);
    int count = count_titles(indexes.pictures);
    ASSERT_GE(count, 1);
    const IndexEntry& last = indexes.pictures.slots[count];
    std::string keys = SILENCE_KEYS + TO_GALLERY + "up ";

    HeadlessRun list = run_headless(dir, keys);
    std::string bar = highlighted_entry_row(list);
    EXPECT_TRUE(shows_title(bar, last.title)) << bar;
    if (count >= 10) {
        EXPECT_EQ(bar, list.rows[FIRST_ENTRY_ROW + 7 - 1]);
    }

    HeadlessRun viewer = run_headless(dir, keys + "enter");
    HeadlessRun expected = first_page_of(dir, last.title);
    EXPECT_EQ(viewer.rows, expected.rows);
    EXPECT_EQ(viewer.attr_rows, expected.attr_rows);
}

} // namespace
