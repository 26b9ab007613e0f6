// Reading the magazine's data files ("ARTICLE.DAT", "PICS.DAT"): lines ended
// by CR (an LF after it belongs to the line end), a 0x1A byte that ends the
// file for every line reader, marker bytes that start records, and the search
// for a record by its title line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The two data files, in the current directory.
constexpr const char* ARTICLE_FILE_NAME = "ARTICLE.DAT";
constexpr const char* PICTURE_FILE_NAME = "PICS.DAT";

// First bytes of the marker lines.
constexpr uint8_t TITLE_MARK = 0x9F;
constexpr uint8_t BYLINE_MARK = 0xA0;
constexpr uint8_t END_MARK = 0xA1; // in a picture body it ends the body anywhere

// Colour codes inside article text lines.
constexpr uint8_t BLUE_CODE = 0xAA;
constexpr uint8_t GREEN_CODE = 0xAB;
constexpr uint8_t RED_CODE = 0xAC;

// Ctrl-Z: no line reader ever reads past it.
constexpr uint8_t DATA_END_BYTE = 0x1A;

// Longest lines kept by each reader; the rest of a longer line is skipped.
constexpr size_t ARTICLE_LINE_MAX = 80;
constexpr size_t INDEX_LINE_MAX = 255;
constexpr size_t PICTURE_LINE_MAX = 255;
// Index texts (titles, bylines) keep this many bytes of their line.
constexpr size_t INDEX_TEXT_MAX = 80;

enum class LineKind { TEXT, TITLE, BYLINE, END };

// The next line, at most maximum bytes of it, moving past its line end. At the
// end of the file or at a 0x1A byte: an empty line, and the file stays there.
std::string read_data_line(FILE* file, size_t maximum);

// True when no byte is left or the next byte is 0x1A. Consumes nothing.
bool data_at_end(FILE* file);

// The next byte exactly as stored; 0x1A at the physical end of the file.
uint8_t read_data_byte(FILE* file);

// A line's kind from its first byte; an empty line is a text line.
LineKind classify_line(std::string_view line);

// Reads lines of file (opened afresh) until one equals the record's title
// line: index_title with its first byte replaced by TITLE_MARK, each line read
// with the given maximum. True with the file right after that line; false when
// the file ended first. *last_line (if given) receives the last line read.
bool find_record(FILE* file, std::string_view index_title, size_t maximum,
                 std::string* last_line = nullptr);
