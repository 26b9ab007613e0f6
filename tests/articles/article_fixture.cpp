/*
 * Builds article data files in memory and gives each article test a fresh current directory and a
 * reset machine. SetUp makes a temporary directory and enters it through a ScopedDirectory, which
 * is held until TearDown. It then starts with no keys. A test calls start again to queue its keys;
 * this resets the machine once more and turns the fades off.
 */
#include "tests/articles/article_fixture.h"

#include "screen/palette_fader.h"
#include "tests/support/test_support.h"

#include <dirent.h>

std::string article_bytes(const std::vector<ArticleRecord>& records) {
    std::string bytes;
    for (const ArticleRecord& record : records) {
        bytes += "\x9F" + record.title + "\r\n";
        if (!record.byline.empty()) bytes += "\xA0" + record.byline + "\r\n";
        for (const std::string& line : record.lines)
            bytes += line + "\r\n";
        // With end_line false, the record gets neither the end marker nor the blank line after it.
        if (record.end_line) bytes += "\xA1\r\n\r\n";
    }
    return bytes;
}

std::vector<std::string> numbered_lines(int count) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; n++)
        lines.push_back("line " + std::to_string(n));
    return lines;
}

void ArticleTest::SetUp() {
    dir = make_temp_dir("issue");
    in_dir.emplace(dir);
    start("");
}

void ArticleTest::TearDown() {
    in_dir.reset();
}

void ArticleTest::write(const std::string& name, std::string_view bytes) {
    write_file(dir + "/" + name, bytes);
}

void ArticleTest::start(std::string_view keys) {
    reset_machine(keys);
    capture_palette();
    fader.no_vga_effects = true;
}

int open_descriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    // Entries "." and ".." are skipped. The descriptor held by opendir itself is counted on every
    // call alike, so two counts can be compared.
    while (dirent* entry = readdir(dir))
        count += entry->d_name[0] != '.';
    closedir(dir);
    return count;
}
