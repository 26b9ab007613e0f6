// An article read from its data file into the viewer's lines.
#pragma once

#include <cstdio>
#include <string_view>

// Opens file_name, finds title, reads the byline and text lines, closes it.
void load_article(std::string_view title, const char* file_name);
// Reads from right after the title line to the end line, the 250th text line
// or the end of the file, and sets line_count.
void read_article_body(FILE* file);
void clear_article_lines();
