/*
 * Builds a temporary issue directory holding one long article for the viewer benchmarks to scroll.
 * prose_line makes each line from a generator seeded by the line number; enter_long_article_issue
 * writes two marked header lines, 250 such lines and a closing marker line into ARTICLE.DAT and
 * makes the directory current. leave_long_article_issue must follow to step out and delete it.
 */
#include "bench/long_article.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* WORDS[] = {"the",  "board",  "modem",  "tune",  "ansi",   "night", "scene",
                                 "a",    "of",     "and",    "pixel", "shade",  "to",    "sound",
                                 "text", "mode",   "we",     "in",    "block",  "line",  "colour",
                                 "baud", "screen", "reader", "is",    "tracker"};
constexpr uint8_t COLOUR_CODES[] = {0xAA, 0xAB, 0xAC}; // blue, green, red words

// Prose as articles have it: ragged lines of 50 to 76 bytes, every line
// different, now and then a coloured word; the same text on every run.
std::string prose_line(int n) {
    // The seed depends only on n, so line n is the same on every run and every line differs; the
    // generator returns the upper bits of its state.
    uint32_t seed = 2654435761u * static_cast<uint32_t>(n + 1);
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    // 50 + (0..26) gives lengths 50 to 76.
    const size_t length = 50 + next() % 27;
    std::string line = "  ";
    while (line.size() < length) {
        // About one word in eight is preceded by one of the three code bytes.
        if (next() % 8 == 0) line += static_cast<char>(COLOUR_CODES[next() % 3]);
        line += WORDS[next() % std::size(WORDS)];
        line += ' ';
    }
    // Cuts the last word at exactly the chosen length; code bytes count towards it.
    line.resize(length);
    return line;
}

} // namespace

fs::path enter_long_article_issue() {
    // The process id in the name keeps concurrent runs from sharing a directory.
    fs::path dir =
        fs::temp_directory_path() / ("lucidawn-bench-articles-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string bytes = "\x9Fstory\r\n\xA0someone\r\n";
    for (int n = 0; n < 250; n++)
        bytes += prose_line(n) + "\r\n";
    bytes += "\xA1\r\n";
    FILE* file = std::fopen((dir / "ARTICLE.DAT").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    fs::current_path(dir);
    return dir;
}

void leave_long_article_issue(const fs::path& dir) {
    // Returns to the parent, the temporary directory, not to whatever was current before entering.
    fs::current_path(dir.parent_path());
    fs::remove_all(dir);
}
