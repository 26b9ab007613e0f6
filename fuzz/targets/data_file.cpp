// The data-file line reader and the record search on any bytes. Input: one
// byte for the longest line kept, the index title up to a line feed, then the
// file.
#include "articles/data_file.h"

#include "fuzz/fuzz_support.h"

#include <string>

namespace {

void check_line(const std::string& line, size_t maximum) {
    fuzz_check(line.size() <= maximum, "a line longer than its maximum");
    fuzz_check(line.find('\r') == std::string::npos, "a line end inside a line");
    fuzz_check(line.find(static_cast<char>(DATA_END_BYTE)) == std::string::npos,
               "a line read past the end byte");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t maximum = data[0];
    const SplitInput input = split_first_line(data + 1, size - 1);

    FILE* file = open_bytes(input.rest, input.rest_size);
    std::string last;
    if (find_record(file, input.line, maximum, &last)) {
        std::string key(input.line);
        if (!key.empty()) key[0] = static_cast<char>(TITLE_MARK);
        fuzz_check(last == key, "the search stopped on another line");
    } else {
        fuzz_check(data_at_end(file), "the search gave up before the end");
    }
    check_line(last, maximum);

    // Every line takes at least one byte until the end, so the lines run out.
    size_t lines = 0;
    while (!data_at_end(file)) {
        check_line(read_data_line(file, maximum), maximum);
        fuzz_check(++lines <= input.rest_size, "more lines than bytes");
    }
    fuzz_check(read_data_line(file, maximum).empty(), "a line after the end");
    fuzz_check(data_at_end(file), "the end did not stay");
    std::fclose(file);

    // Byte by byte the file reads back as stored, then as end bytes.
    file = open_bytes(input.rest, input.rest_size);
    for (size_t i = 0; i < input.rest_size; i++)
        fuzz_check(read_data_byte(file) == input.rest[i], "a byte read back changed");
    fuzz_check(read_data_byte(file) == DATA_END_BYTE, "no end byte past the end");
    std::fclose(file);
    return 0;
}
