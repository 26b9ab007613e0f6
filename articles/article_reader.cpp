#include "articles/article_reader.h"

#include "articles/data_file.h"
#include "articles/viewer_state.h"
#include "platform/dos.h"

namespace {

// A title that the file does not hold (it changed after the index was read):
// one line that says so. The header shows no author for it (found is false);
// the byline read before stays for the next article that has none.
void show_missing_article(const char* file_name) {
    ArticleViewer& v = article_viewer;
    std::string note = std::string("  (this article is not in ") + file_name + ")";
    if (note.size() > ARTICLE_LINE_MAX) {
        note.resize(ARTICLE_LINE_MAX);
    }
    v.article_lines[0] = note;
    v.article_lines[1].clear();
    v.line_count = 1;
}

} // namespace

void read_article_body(FILE* file) {
    ArticleViewer& v = article_viewer;
    int slot = 0;
    for (;;) {
        // An article cut off by the end of the file has the lines read so far.
        if (data_at_end(file)) {
            v.line_count = static_cast<int16_t>(slot);
            v.article_lines[slot].clear();
            return;
        }
        std::string line = read_data_line(file, ARTICLE_LINE_MAX);
        switch (classify_line(line)) {
            case LineKind::TITLE: continue; // dropped
            case LineKind::BYLINE:
                line[0] = ' ';
                v.article_byline = line;
                continue;
            case LineKind::END:
                v.end_seen = true;
                v.line_count = static_cast<int16_t>(slot);
                v.article_lines[slot].clear();
                return;
            case LineKind::TEXT: v.article_lines[slot] = line; break;
        }
        // A 251st text line with no end line before it: the article keeps its
        // first 250 lines, and the slot after them stays empty.
        if (slot == MAX_TEXT_LINES) {
            v.article_lines[slot].clear();
            v.line_count = MAX_TEXT_LINES;
            return;
        }
        slot++;
    }
}

void load_article(std::string_view title, const char* file_name) {
    ArticleViewer& v = article_viewer;
    v.end_seen = false;
    int error = 0;
    FILE* file = dos_open_read(file_name, &error);
    if (file == nullptr) {
        fatal_runtime_error(error);
    }
    v.article_title = std::string(title.substr(0, INDEX_TEXT_MAX));
    v.found = find_record(file, v.article_title, ARTICLE_LINE_MAX, &v.search_line);
    if (v.found) {
        read_article_body(file);
    } else {
        show_missing_article(file_name);
    }
    dos_close(file);
}

void clear_article_lines() {
    for (int slot = 1; slot < LINE_SLOTS; slot++) {
        article_viewer.article_lines[slot].clear();
    }
}
