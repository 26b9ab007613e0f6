// Stand-ins until the articles subsystem arrives.
#include "articles/article_viewer.h"
#include "articles/title_index.h"
#include "platform/dos.h"

TitleIndex article_index;
TitleIndex picture_index;

void load_article_index(FILE*) {}

// Opens the file only to check it opens, ending the program with the error on failure; no index is
// filled.
void load_picture_index(const char* file_name) {
    int error = 0;
    FILE* file = dos_open_read(file_name, &error);
    if (file == nullptr) fatal_runtime_error(error);
    dos_close(file);
}

// Counts titles from slot 1 and stops at the first empty one or at INDEX_CAPACITY, so any entries
// after a gap are not counted.
int16_t count_titles(const TitleIndex& index) {
    int16_t n = 0;
    while (n < INDEX_CAPACITY && !index.slots[n + 1].title.empty())
        n++;
    return n;
}

void view_article(std::string_view, const char*) {}
