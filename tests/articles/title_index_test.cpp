/*
 * Tests how the article and picture title indexes are loaded from data files into slots 1 to
 * INDEX_CAPACITY, each slot holding a title and a byline, and how count_titles counts them. The
 * article index loads from a stream the caller opened, starting over from its first byte. The
 * picture index loads from a file name that is matched in any letter case, and the file is closed
 * again. Each case writes the same bytes to both files and expects the same slots and count from
 * both.
 */
#include "articles/title_index.h"
#include "tests/articles/article_fixture.h"
#include "tests/support/test_support.h"

#include <dirent.h>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct Entry {
    std::string title, byline;
    bool operator==(const Entry&) const = default;
};

// Reads slots 1 to INDEX_CAPACITY and skips those with neither a title nor a byline, so a gap
// leaves no entry.
std::vector<Entry> entries_of(const TitleIndex& index) {
    std::vector<Entry> entries;
    for (int slot = 1; slot <= INDEX_CAPACITY; slot++) {
        const IndexEntry& e = index.slots[slot];
        if (!e.title.empty() || !e.byline.empty()) entries.push_back({e.title, e.byline});
    }
    return entries;
}

// Makes count full records, each with a title, a byline, a separator, a body and an end line.
// expected_records gives the slots that should result, with the marker turned into a leading
// blank: n=2 gives " t2" and " b2".
std::string records(int count) {
    std::string bytes;
    for (int n = 1; n <= count; n++)
        bytes += "\x9Ft" + std::to_string(n) + "\r\n\xA0" + "b" + std::to_string(n) +
                 "\r\nsep\r\nbody\r\n\xA1\r\n";
    return bytes;
}

std::vector<Entry> expected_records(int count) {
    std::vector<Entry> entries;
    for (int n = 1; n <= count; n++)
        entries.push_back({" t" + std::to_string(n), " b" + std::to_string(n)});
    return entries;
}

struct IndexCase {
    const char* name;
    std::string bytes;
    std::vector<Entry> entries; // every non-empty slot from slot 1
    // The value count_titles should return. It can be lower than the number of entries when a slot
    // has a byline but no title, as with the orphan byline, which stops the count at 1.
    int16_t count;
};

class TitleIndexTest : public ArticleTest {};

TEST_F(TitleIndexTest, LoadsEveryRecordFromTheFirstByte) {
    const std::string long_title = "\x9F" + std::string(119, 'L');
    const IndexCase cases[] = {
        {"empty file", "", {}, 0},
        {"three records with text, end and separator lines",
         "\x9F"
         "Intro\r\n\xA0"
         "ed\r\ntext\r\n\xA1\r\n\r\n\x9FSecond\r\n\xA0sam\r\n\xA1\r\n"
         "\x9FThird\r\n\xA0"
         "al\r\n\xA1",
         {{" Intro", " ed"}, {" Second", " sam"}, {" Third", " al"}},
         3},
        {"a 120-byte title keeps 80 bytes",
         long_title + "\r\n\xA0x\r\n",
         {{" " + std::string(79, 'L'), " x"}},
         1},
        {"a lone marker is a title of one blank", "\x9F\r\xA0\r\n", {{" ", " "}}, 1},
        {"a title without byline gives way to the next title",
         "\x9Flost\r\ntext\r\n\x9Fkept\r\n\xA0"
         "by\r\n",
         {{" kept", " by"}},
         1},
        {"a byline without title ends the list",
         "\x9Fone\r\n\xA0"
         "a\r\n\xA0orphan\r\n\x9Fthree\r\n\xA0"
         "c\r\n",
         {{" one", " a"}, {"", " orphan"}, {" three", " c"}},
         1},
        {"a last title without byline counts",
         "\x9Fone\r\n\xA0"
         "a\r\n\x9Flast",
         {{" one", " a"}, {" last", ""}},
         2},
        {"records after Ctrl-Z are hidden",
         "\x9Fone\r\n\xA0"
         "a\r\n\x1A\x9Ftwo\r\n\xA0"
         "b\r\n",
         {{" one", " a"}},
         1},
        {"markers inside a line are ordinary",
         "text \x9Fno\r\n\x9Fyes\r\n\xA0 me\r\n",
         {{" yes", "  me"}},
         1},
        {"exactly 18 records", records(18), expected_records(18), 18},
        {"records past the 18th are passed over",
         records(20) + "\x9F"
                       "extra\r\n",
         expected_records(18), 18},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        write("ARTICLE.DAT", c.bytes);
        write("PICS.DAT", c.bytes);
        FILE* article_file = std::fopen("ARTICLE.DAT", "rb");
        ASSERT_NE(article_file, nullptr);
        // One byte is read before loading, so the first title is kept only if loading goes back to
        // the first byte.
        std::fgetc(article_file); // start-up may have read from it; loading starts over
        load_article_index(article_file);
        std::fclose(article_file);
        load_picture_index("PICS.DAT");
        EXPECT_EQ(entries_of(article_index), c.entries);
        EXPECT_EQ(entries_of(picture_index), c.entries);
        EXPECT_EQ(count_titles(article_index), c.count);
        EXPECT_EQ(count_titles(picture_index), c.count);
    }
}

// The file is written in lower case and asked for in upper case. Three loads leave the number of
// open descriptors unchanged, so each load closes its file.
TEST_F(TitleIndexTest, PictureFileFoundInAnyLetterCaseAndClosed) {
    write("pics.dat", "\x9Fpic\r\n\xA0"
                      "artist\r\n\r\n\x1b[0mbody\xA1\r\n");
    const int before = open_descriptors();
    for (int i = 0; i < 3; i++)
        load_picture_index("PICS.DAT");
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_EQ(entries_of(picture_index), (std::vector<Entry>{{" pic", " artist"}}));
}

// Slot 3 is empty, so the count is 2 even though slot 4 holds a title. With every slot filled, the
// count reaches 18.
TEST_F(TitleIndexTest, CountStopsAtTheFirstEmptyTitle) {
    TitleIndex index;
    index.slots[1].title = " a";
    index.slots[2].title = " b";
    index.slots[4].title = " d";
    EXPECT_EQ(count_titles(index), 2);
    for (int slot = 1; slot <= INDEX_CAPACITY; slot++)
        index.slots[slot].title = " x";
    EXPECT_EQ(count_titles(index), 18);
}

using TitleIndexDeathTest = TitleIndexTest;

TEST_F(TitleIndexDeathTest, MissingPictureFileEndsTheProgramWithError2) {
    // No picture file was written, so loading ends the program with exit code 2.
    EXPECT_EXIT(load_picture_index("PICS.DAT"), testing::ExitedWithCode(2), "");
}

} // namespace
