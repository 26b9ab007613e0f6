#include "platform/window/window_resample.h"

#include <algorithm>

namespace {

// The source pixels one target pixel covers along an axis and their weights.
// In units where a source pixel is `to` long and a target pixel `from` long,
// target pixel i covers [i * from, (i + 1) * from) and source pixel j covers
// [j * to, (j + 1) * to): the overlaps are whole numbers that sum to `from`.
struct Span {
    int first = 0;
    std::vector<uint32_t> weights;
};

std::vector<Span> spans(int from, int to) {
    std::vector<Span> result(static_cast<size_t>(to));
    for (int i = 0; i < to; i++) {
        long start = static_cast<long>(i) * from;
        long end = start + from;
        Span& span = result[static_cast<size_t>(i)];
        span.first = static_cast<int>(start / to);
        for (long j = span.first; j * to < end; j++) {
            long overlap = std::min(end, (j + 1) * to) - std::max(start, j * to);
            span.weights.push_back(static_cast<uint32_t>(overlap));
        }
    }
    return result;
}

} // namespace

void resample_rgb(const uint8_t* from, int from_width, int from_height, std::vector<uint8_t>* to,
                  int to_width, int to_height) {
    std::vector<Span> columns = spans(from_width, to_width);
    std::vector<Span> rows = spans(from_height, to_height);
    // Across first, into sums kept in units of from_width, then down.
    std::vector<uint32_t> across(static_cast<size_t>(from_height) * to_width * 3);
    for (int y = 0; y < from_height; y++) {
        const uint8_t* row = from + static_cast<size_t>(y) * from_width * 3;
        uint32_t* out = &across[static_cast<size_t>(y) * to_width * 3];
        for (const Span& span : columns) {
            uint32_t sum[3] = {};
            for (size_t k = 0; k < span.weights.size(); k++) {
                const uint8_t* pixel = row + (static_cast<size_t>(span.first) + k) * 3;
                for (int c = 0; c < 3; c++)
                    sum[c] += pixel[c] * span.weights[k];
            }
            for (int c = 0; c < 3; c++)
                *out++ = sum[c];
        }
    }
    to->assign(static_cast<size_t>(to_width) * to_height * 3, 0);
    uint64_t whole = static_cast<uint64_t>(from_width) * static_cast<uint64_t>(from_height);
    for (int y = 0; y < to_height; y++) {
        const Span& span = rows[static_cast<size_t>(y)];
        uint8_t* out = to->data() + static_cast<size_t>(y) * to_width * 3;
        for (int x = 0; x < to_width * 3; x++) {
            uint64_t sum = 0;
            for (size_t k = 0; k < span.weights.size(); k++)
                sum += static_cast<uint64_t>(
                           across[(static_cast<size_t>(span.first) + k) * to_width * 3 +
                                  static_cast<size_t>(x)]) *
                       span.weights[k];
            out[x] = static_cast<uint8_t>((sum + whole / 2) / whole);
        }
    }
}
