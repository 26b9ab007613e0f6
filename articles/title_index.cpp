#include "articles/title_index.h"

#include "articles/data_file.h"
#include "platform/dos.h"

TitleIndex article_index;
TitleIndex picture_index;

namespace {

// The marker line as the index keeps it: marker replaced by a blank, cut to
// the index text length.
std::string index_text(std::string line) {
    line[0] = ' ';
    if (line.size() > INDEX_TEXT_MAX) {
        line.resize(INDEX_TEXT_MAX);
    }
    return line;
}

// A record becomes an entry when its byline line is read; its title is the
// last title line before that. Records past the last slot are passed over.
void fill_index(TitleIndex& index, FILE* file) {
    index = TitleIndex{};
    int slot = 1;
    do {
        std::string line = read_data_line(file, INDEX_LINE_MAX);
        if (slot <= INDEX_CAPACITY) {
            switch (classify_line(line)) {
                case LineKind::TITLE: index.slots[slot].title = index_text(line); break;
                case LineKind::BYLINE:
                    index.slots[slot].byline = index_text(line);
                    slot++;
                    break;
                default: break;
            }
        }
    } while (!data_at_end(file));
}

} // namespace

void load_article_index(FILE* article_file) {
    std::rewind(article_file);
    fill_index(article_index, article_file);
}

void load_picture_index(const char* file_name) {
    int error = 0;
    FILE* file = dos_open_read(file_name, &error);
    if (file == nullptr) {
        fatal_runtime_error(error);
    }
    fill_index(picture_index, file);
    dos_close(file);
}

int16_t count_titles(const TitleIndex& index) {
    int16_t n = 0;
    while (n < INDEX_CAPACITY && !index.slots[n + 1].title.empty()) {
        n++;
    }
    return n;
}
