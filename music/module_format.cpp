/*
 * Tells S3M from MOD by tag bytes in a file's head, and counts the channels each plays on.
 * identify_module checks the S3M tag first, then the MOD tags. mod_tag_channels reads a count out
 * of a MOD tag, and both normalise_mod_tag and module_channels rely on it.
 */
#include "music/module_format.h"

#include <cstring>

namespace {

constexpr const char* FOUR_CHANNEL_AND_OCTA_TAGS[] = {"M.K.", "M!K!", "FLT4", "OCTA"};

// False when the text would run past head_bytes, so a short head matches nothing and is never read
// beyond its end.
bool bytes_are(const uint8_t* head, size_t head_bytes, size_t offset, const char* text) {
    size_t n = std::strlen(text);
    return offset + n <= head_bytes && std::memcmp(head + offset, text, n) == 0;
}

bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

} // namespace

ModuleFormat identify_module(const uint8_t* head, size_t head_bytes) {
    if (bytes_are(head, head_bytes, S3M_TAG_OFFSET, "SCRM")) return ModuleFormat::S3M;
    for (const char* tag : FOUR_CHANNEL_AND_OCTA_TAGS) {
        if (bytes_are(head, head_bytes, MOD_TAG_OFFSET, tag)) return ModuleFormat::MOD;
    }
    if (bytes_are(head, head_bytes, MOD_TAG_OFFSET + 1, "CHN") ||
        bytes_are(head, head_bytes, MOD_TAG_OFFSET + 2, "CH") ||
        bytes_are(head, head_bytes, MOD_TAG_OFFSET, "TDZ")) {
        return ModuleFormat::MOD;
    }
    return ModuleFormat::UNKNOWN;
}

// Worked examples: "OCTA" gives 8, "6CHN" 6, "TDZ4" 4, "16CH" 16 and "xCHN" 0. A tag that fits
// none of these shapes, such as "M.K.", gives 4.
int mod_tag_channels(const uint8_t tag[4]) {
    if (std::memcmp(tag, "OCTA", 4) == 0) return 8;
    if (std::memcmp(tag + 1, "CHN", 3) == 0) return is_digit(tag[0]) ? tag[0] - '0' : 0;
    if (std::memcmp(tag, "TDZ", 3) == 0) return is_digit(tag[3]) ? tag[3] - '0' : 0;
    if (std::memcmp(tag + 2, "CH", 2) == 0) {
        return is_digit(tag[0]) && is_digit(tag[1]) ? (tag[0] - '0') * 10 + (tag[1] - '0') : 0;
    }
    return 4;
}

void normalise_mod_tag(uint8_t tag[4]) {
    // The player reads every tag that names its channel count, "OCTA" and
    // "TDZn" included; the rest it refuses.
    if (mod_tag_channels(tag) == 0) std::memcpy(tag, "M.K.", 4);
}

int module_channels(ModuleFormat format, const uint8_t* head, size_t head_bytes) {
    if (format == ModuleFormat::MOD && head_bytes >= MODULE_HEAD_BYTES)
        return mod_tag_channels(head + MOD_TAG_OFFSET);
    // An S3M's 32 channel settings: below 128 a channel in use.
    constexpr size_t S3M_CHANNELS_OFFSET = 64;
    constexpr size_t S3M_CHANNEL_COUNT = 32;
    int channels = 0;
    // An S3M's count comes from bytes 64 to 95. A head shorter than 96 bytes, a MOD head under
    // 1084 bytes, or an UNKNOWN format all give 0.
    if (format == ModuleFormat::S3M && head_bytes >= S3M_CHANNELS_OFFSET + S3M_CHANNEL_COUNT) {
        for (size_t c = 0; c < S3M_CHANNEL_COUNT; c++)
            channels += head[S3M_CHANNELS_OFFSET + c] < 128;
    }
    return channels;
}
