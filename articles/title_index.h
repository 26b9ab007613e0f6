// The titles and bylines of every record of the two data files, read once at
// start-up.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int INDEX_CAPACITY = 18;

struct IndexEntry {
    std::string title;  // at most 80 bytes; begins with a blank when present
    std::string byline; // at most 80 bytes
};

// Slots 1 to INDEX_CAPACITY; slot 0 is never used.
struct TitleIndex {
    IndexEntry slots[INDEX_CAPACITY + 1];
};

extern TitleIndex article_index;
extern TitleIndex picture_index;

// Reads the article file that start-up opened, from its first byte to its end.
void load_article_index(FILE* article_file);
void load_picture_index(const char* file_name);
int16_t count_titles(const TitleIndex& index);
