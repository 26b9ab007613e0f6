// Any bytes from the terminal: every key decoded fits the buffer and is one
// the PC keyboard can give.
#include "platform/key_decoder.h"

#include "fuzz/fuzz_support.h"

namespace {

// The scan codes of the keys the decoder knows: Ctrl-2, F1-F10, the cursor
// block, Insert, Delete, F11 and F12.
bool known_scan_code(uint8_t code) {
    return code == 0x03 || (code >= 0x3B && code <= 0x44) || code == 0x47 || code == 0x48 ||
           code == 0x49 || code == 0x4B || code == 0x4D || code == 0x4F || code == 0x50 ||
           code == 0x51 || code == 0x52 || code == 0x53 || code == 0x85 || code == 0x86;
}

void check_keys(const DecodedKeys& keys) {
    fuzz_check(keys.count >= 0 && keys.count <= MAX_DECODED_KEYS, "more keys than the buffer");
    for (int i = 0; i < keys.count; i++) {
        const DecodedKey& key = keys.keys[i];
        if (key.extended)
            fuzz_check(known_scan_code(key.code), "an extended key with an unknown scan code");
        else
            fuzz_check(key.code != 0, "a plain 0, which reads as the start of an extended key");
    }
}

void check_decoder(const KeyDecoder& decoder) {
    fuzz_check(decoder.pending_count >= 0 &&
                   decoder.pending_count <= static_cast<int>(sizeof decoder.pending),
               "pending bytes beyond the buffer");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyDecoder decoder;
    for (size_t i = 0; i < size; i++) {
        DecodedKeys keys;
        key_decoder_feed(decoder, data[i], keys);
        check_keys(keys);
        check_decoder(decoder);
    }
    DecodedKeys keys;
    key_decoder_flush(decoder, keys);
    check_keys(keys);
    fuzz_check(!key_decoder_pending(decoder), "bytes pending after a flush");
    return 0;
}
