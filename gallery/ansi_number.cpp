// Parameter texts as numbers, the way the run-time library's Val reads them.
#include "gallery/ansi_canvas.h"

#include <cstdint>

namespace {

constexpr int64_t INT32_MAGNITUDE_LIMIT = INT64_C(2147483648);

int digit_value(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d;
}

} // namespace

// Blanks, an optional sign, then decimal digits or '$' and hexadecimal digits,
// up to the text's end. Anything else, or a value past 32 bits, gives 0; a
// value past 16 bits keeps its low 16 bits.
int16_t number_of(const ParamText& text) {
    const char* p = text.bytes;
    const char* end = text.bytes + text.length;
    while (p < end && *p == ' ')
        p++;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        p++;
    }
    int base = 10;
    if (p < end && *p == '$') {
        base = 16;
        p++;
    }
    if (p == end) return 0;
    int64_t magnitude = 0;
    for (; p < end; p++) {
        int d = digit_value(*p, base);
        if (d < 0) return 0;
        magnitude = magnitude * base + d;
        if (magnitude > INT32_MAGNITUDE_LIMIT) return 0;
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return 0;
    return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}
