// The index of titles and bylines loaded from any article file.
#include "articles/title_index.h"

#include "articles/data_file.h"
#include "fuzz/fuzz_support.h"

namespace {

// An empty text passes, as in an unfilled slot; any other must begin with a space, not the
// record's marker byte.
void check_text(const std::string& text) {
    fuzz_check(text.size() <= INDEX_TEXT_MAX, "an index text longer than 80 bytes");
    fuzz_check(text.empty() || text[0] == ' ', "an index text that keeps its marker");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = open_bytes(data, size);
    load_article_index(file);
    std::fclose(file);

    // Slots are numbered from 1, so slot 0 must stay empty and the loop below runs through
    // INDEX_CAPACITY inclusive.
    fuzz_check(article_index.slots[0].title.empty() && article_index.slots[0].byline.empty(),
               "slot 0 used");
    for (int slot = 1; slot <= INDEX_CAPACITY; slot++) {
        check_text(article_index.slots[slot].title);
        check_text(article_index.slots[slot].byline);
    }
    // The count, however the file was built, must stay within 0 to INDEX_CAPACITY.
    const int16_t count = count_titles(article_index);
    fuzz_check(count >= 0 && count <= INDEX_CAPACITY, "title count out of range");
    return 0;
}
