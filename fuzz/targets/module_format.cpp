// Any file head as a tune: told apart without reading past its bytes, and a
// MOD's tag rewritten into one the player reads, with a channel count.
#include "music/module_format.h"

#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy, so that ASan sees any read past the bytes given.
    const std::vector<uint8_t> head(data, data + std::min(size, MODULE_HEAD_BYTES));
    const ModuleFormat format = identify_module(head.data(), head.size());
    if (format != ModuleFormat::MOD || head.size() < MODULE_HEAD_BYTES) return 0;

    uint8_t tag[4];
    std::memcpy(tag, head.data() + MOD_TAG_OFFSET, 4);
    normalise_mod_tag(tag);
    const int channels = mod_tag_channels(tag);
    fuzz_check(channels >= 1 && channels <= 99, "a rewritten tag with no channel count");

    std::vector<uint8_t> rewritten = head;
    std::memcpy(rewritten.data() + MOD_TAG_OFFSET, tag, 4);
    fuzz_check(identify_module(rewritten.data(), rewritten.size()) == format,
               "a rewritten tag no longer a MOD");
    uint8_t again[4];
    std::memcpy(again, tag, 4);
    normalise_mod_tag(again);
    fuzz_check(std::memcmp(again, tag, 4) == 0, "rewriting twice changes the tag");
    return 0;
}
