/*
 * Gives the fuzz targets their input bytes as a read-only stream, a reset emulated PC with its
 * console, a first-line split, and a check that aborts on a broken invariant.
 */
#include "fuzz/fuzz_support.h"

#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "screen/console.h"

#include <cstdlib>
#include <cstring>

FILE* open_bytes(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer.
    FILE* stream = size == 0 ? std::fopen("/dev/null", "rb")
                             : fmemopen(const_cast<uint8_t*>(data), size, "rb");
    fuzz_check(stream != nullptr, "cannot open the input as a stream");
    return stream;
}

void fresh_machine() {
    lucidawn_reset();
    console_init();
}

SplitInput split_first_line(const uint8_t* data, size_t size) {
    SplitInput split{{}, data, size};
    const void* line_feed = size == 0 ? nullptr : std::memchr(data, '\n', size);
    if (line_feed == nullptr) return split;
    size_t line_size = static_cast<size_t>(static_cast<const uint8_t*>(line_feed) - data);
    split.line = std::string_view(reinterpret_cast<const char*>(data), line_size);
    // The rest starts past the line feed, which belongs to neither part; for "ab\ncd" (size 5) the
    // line is "ab", rest starts at offset 3 and rest_size is 2.
    split.rest = data + line_size + 1;
    split.rest_size = size - line_size - 1;
    return split;
}

void fuzz_check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
