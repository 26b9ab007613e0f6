/*
 * Tests the data-file reader: lines end at CR LF or a lone CR, Ctrl-Z ends both the line and the
 * file, long lines are cut to a maximum, end checks consume nothing, bytes are read as stored,
 * lines are classified by their first byte, and records are found by title line. Two helpers feed
 * it: file_with puts the bytes in a real stdio stream, and all_lines reads lines until data_at_end
 * turns true, as the index readers do. Each check reads first and asks data_at_end after, since
 * the end shows only once a read has reached it.
 */
#include "articles/data_file.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A real stdio stream holding bytes, positioned at its first byte.
FILE* file_with(const std::string& bytes) {
    // tmpfile gives a real stdio stream, so the reader runs through the same calls it makes on a
    // data file; the stream goes away when it is closed.
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The writes leave the position at the end; rewinding lets the first read see the first byte
    // instead of an empty file.
    std::rewind(file);
    return file;
}

// Every line up to the end, as the index readers take them.
std::vector<std::string> all_lines(const std::string& bytes, size_t maximum) {
    FILE* file = file_with(bytes);
    std::vector<std::string> lines;
    // The do-while always reads one line first. For "ab\r\ncd" it reads "ab", data_at_end is
    // false, it reads "cd", and then it is true. The 1000-line cap turns a reader that never
    // reports the end into a failed comparison rather than a hang.
    do {
        lines.push_back(read_data_line(file, maximum));
    } while (!data_at_end(file) && lines.size() < 1000);
    std::fclose(file);
    return lines;
}

// One table row: the bytes to read, the maximum passed to each read, and every line expected, in
// order.
struct LineCase {
    const char* name;
    std::string bytes;
    size_t maximum;
    std::vector<std::string> lines;
};

// For the long line, 100 x's at maximum 80 give 80 x's, and the other 20 are passed over up to the
// CR LF, so "next" still comes next. A line of exactly the maximum keeps all its bytes and gives
// no extra empty line.
TEST(ReadDataLine, LineEndsAndLimits) {
    const std::string hundred(100, 'x');
    const LineCase cases[] = {
        {"CR LF ends a line", "ab\r\ncd\r\n", 80, {"ab", "cd"}},
        {"a lone CR ends a line", "\x9F\r\xA0\r\n", 255, {"\x9F", "\xA0"}},
        {"LF without CR is an ordinary byte", "ab\ncd\nef\r\ngh", 80, {"ab\ncd\nef", "gh"}},
        {"last line without line end", "ab\r\ncd", 80, {"ab", "cd"}},
        {"empty lines are lines", "\r\n\r\nx\r\n", 80, {"", "", "x"}},
        {"CR CR is two lines", "a\r\rb", 80, {"a", "", "b"}},
        {"Ctrl-Z ends the line and the file",
         "ab\x1A"
         "cd\r\nef\r\n",
         80,
         {"ab"}},
        {"Ctrl-Z after a line end",
         "ab\r\n\x1A\x9F"
         "title\r\n",
         80,
         {"ab"}},
        {"a long line keeps its first bytes",
         hundred + "\r\nnext\r\n",
         80,
         {std::string(80, 'x'), "next"}},
        {"index maximum is 255",
         std::string(300, 'y') + "\r\nz",
         255,
         {std::string(255, 'y'), "z"}},
        {"line of exactly the maximum",
         std::string(80, 'w') + "\r\nv",
         80,
         {std::string(80, 'w'), "v"}},
        {"NUL and markers inside a line are bytes", "a\0\x9F\xA1\r\n"s, 80, {"a\0\x9F\xA1"s}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(all_lines(c.bytes, c.maximum), c.lines);
    }
}

// Whether the end came by running out of bytes, by Ctrl-Z in the middle of a line, or with an
// empty file, every later check reports the end and every later read returns an empty string.
TEST(ReadDataLine, StaysAtTheEndOnEveryFurtherCall) {
    for (const std::string& bytes : {"last"s, "x\x1Ay\r\n"s, ""s}) {
        SCOPED_TRACE(bytes);
        FILE* file = file_with(bytes);
        read_data_line(file, 80);
        for (int i = 0; i < 3; i++) {
            EXPECT_TRUE(data_at_end(file));
            EXPECT_EQ(read_data_line(file, 80), "");
        }
        std::fclose(file);
    }
}

// Two checks in a row must not move the position: the whole line "ab" still reads afterwards.
TEST(DataAtEnd, ConsumesNothing) {
    FILE* file = file_with("ab\r\n");
    EXPECT_FALSE(data_at_end(file));
    EXPECT_FALSE(data_at_end(file));
    EXPECT_EQ(read_data_line(file, 80), "ab");
    EXPECT_TRUE(data_at_end(file));
    std::fclose(file);
}

// Byte reads do not stop at Ctrl-Z. The five stored bytes, the one after Ctrl-Z included, come
// back unchanged, and the three reads past the end each return Ctrl-Z.
TEST(ReadDataByte, EveryByteAsStoredThenCtrlZForever) {
    FILE* file = file_with("a\r\n\x1A\xA1");
    std::string bytes;
    for (int i = 0; i < 8; i++) {
        bytes += static_cast<char>(read_data_byte(file));
    }
    EXPECT_EQ(bytes, "a\r\n\x1A\xA1\x1A\x1A\x1A");
    std::fclose(file);
}

// Only the first byte counts. A marker later in the line, an empty line, or another high byte such
// as \xAA gives TEXT, and the rest of an end line is ignored.
TEST(ClassifyLine, FirstByteAlone) {
    EXPECT_EQ(classify_line(""), LineKind::TEXT);
    EXPECT_EQ(classify_line("plain \x9F"), LineKind::TEXT);
    EXPECT_EQ(classify_line("\x9F"), LineKind::TITLE);
    EXPECT_EQ(classify_line("\xA0"
                            "author"),
              LineKind::BYLINE);
    EXPECT_EQ(classify_line("\xA1 rest ignored"), LineKind::END);
    EXPECT_EQ(classify_line("\xAA"
                            "blue"),
              LineKind::TEXT);
}

TEST(DataFileDeathTest, AFailedReadEndsTheProgramWithError100) {
    reset_machine();
    std::string dir = make_temp_dir("dir");
    // A directory opens as a stream on this host, but every read of it fails.
    FILE* file = std::fopen(dir.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // EXPECT_EXIT runs each call in a child process, so each of the three readers is shown to end
    // the program with code 100 on a read error, one after another on the same stream.
    EXPECT_EXIT(read_data_line(file, 80), testing::ExitedWithCode(100), "");
    EXPECT_EXIT(data_at_end(file), testing::ExitedWithCode(100), "");
    EXPECT_EXIT(read_data_byte(file), testing::ExitedWithCode(100), "");
    std::fclose(file);
}

struct SearchCase {
    const char* name;
    std::string bytes;
    std::string index_title;
    size_t maximum;
    bool found;
    std::string next_line; // the line after the title line when found
};

// The index keeps titles with a leading blank where the file has the title marker. With maximum
// 80, the 120-byte title line is cut to 80 bytes and matches the 80-byte key. With maximum 255 all
// 120 bytes are kept and the line never matches.
TEST(FindRecord, SearchByTitleLine) {
    // The marker plus 119 bytes makes a title line of 120 bytes.
    const std::string long_title = std::string("\x9F").append(119, 't');
    const SearchCase cases[] = {
        {"first record",
         "\x9Fone\r\n\xA0"
         "a\r\nbody\r\n",
         " one", 80, true,
         "\xA0"
         "a"},
        {"later record",
         "\x9Fone\r\nx\r\n\x9Ftwo\r\n\xA0"
         "b\r\n",
         " two", 80, true,
         "\xA0"
         "b"},
        {"the first of two equal titles wins", "\x9Fsame\r\nA\r\n\x9Fsame\r\nB\r\n", " same", 80,
         true, "A"},
        {"case counts", "\x9FTwo\r\n\x9Ftwo\r\nhere\r\n", " two", 80, true, "here"},
        {"a prefix is no match", "\x9Ftwo words\r\n\x9Ftwo\r\nhere\r\n", " two", 80, true, "here"},
        {"empty title matches before any line", "first\r\n", "", 80, true, "first"},
        {"long article title found by its first 80 bytes", long_title + "\r\nbody\r\n",
         std::string(" ").append(79, 't'), 80, true, "body"},
        {"long picture title never matches", long_title + "\r\nbody\r\n",
         std::string(" ").append(79, 't'), 255, false, ""},
        {"missing title stops at the end", "\x9Fone\r\nbody\r\n", " gone", 80, false, ""},
        {"title after Ctrl-Z is not found", "\x1A\x9Fone\r\n", " one", 80, false, ""},
        {"title on the last line without line end", "x\r\n\x9Fone", " one", 80, true, ""},
        {"empty file", "", " one", 80, false, ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        FILE* file = file_with(c.bytes);
        std::string last;
        // When a title is found, last receives the line that matched.
        EXPECT_EQ(find_record(file, c.index_title, c.maximum, &last), c.found);
        if (c.found) {
            std::string key = c.index_title;
            // This builds the line find_record must report: " one" becomes the marker followed by
            // "one". An empty title stays empty.
            if (!key.empty()) key[0] = '\x9F';
            EXPECT_EQ(last, key);
            // The next read gives the line after the title, which shows the stream stops just past
            // the match. For a title on the last line, that read is empty.
            EXPECT_EQ(read_data_line(file, 255), c.next_line);
        } else {
            // A failed search leaves the stream at its end.
            EXPECT_TRUE(data_at_end(file));
        }
        std::fclose(file);
    }
}

} // namespace
