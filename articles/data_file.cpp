#include "articles/data_file.h"

#include "platform/dos.h"

namespace {

// The stream is buffered by stdio, so a byte costs no system call. A failed
// read ends the program like any other data-file error.
int next_byte(FILE* file) {
    int c = getc_unlocked(file);
    if (c == EOF && ferror(file)) {
        fatal_runtime_error(DOS_READ_ERROR);
    }
    return c;
}

int peek_byte(FILE* file) {
    int c = next_byte(file);
    if (c != EOF) {
        ungetc(c, file);
    }
    return c;
}

} // namespace

std::string read_data_line(FILE* file, size_t maximum) {
    std::string line;
    for (;;) {
        int c = next_byte(file);
        if (c == EOF) {
            break;
        }
        if (c == DATA_END_BYTE) {
            ungetc(c, file); // every later read stops here too
            break;
        }
        if (c == '\r') {
            if (peek_byte(file) == '\n') {
                next_byte(file);
            }
            break;
        }
        if (line.size() < maximum) {
            line += static_cast<char>(c);
        }
    }
    return line;
}

bool data_at_end(FILE* file) {
    int c = peek_byte(file);
    return c == EOF || c == DATA_END_BYTE;
}

uint8_t read_data_byte(FILE* file) {
    int c = next_byte(file);
    return c == EOF ? DATA_END_BYTE : static_cast<uint8_t>(c);
}

LineKind classify_line(std::string_view line) {
    if (line.empty()) {
        return LineKind::TEXT;
    }
    switch (static_cast<uint8_t>(line[0])) {
        case TITLE_MARK: return LineKind::TITLE;
        case BYLINE_MARK: return LineKind::BYLINE;
        case END_MARK: return LineKind::END;
        default: return LineKind::TEXT;
    }
}

bool find_record(FILE* file, std::string_view index_title, size_t maximum, std::string* last_line) {
    std::string key(index_title);
    if (!key.empty()) {
        key[0] = static_cast<char>(TITLE_MARK);
    }
    std::string line;
    bool found = true;
    while (line != key) {
        // A title that is not in the file (it changed after the index was
        // read) would otherwise be searched for forever.
        if (data_at_end(file)) {
            found = false;
            break;
        }
        line = read_data_line(file, maximum);
    }
    if (last_line != nullptr) {
        *last_line = line;
    }
    return found;
}
