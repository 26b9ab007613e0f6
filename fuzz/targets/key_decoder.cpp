// Any bytes from the terminal: every key decoded finds room in the output
// (no typed byte is lost) and is one the PC keyboard can give.
#include "platform/key_decoder.h"

#include "fuzz/fuzz_support.h"
#include "platform/pc_keys.h"

namespace {

// The scan codes of the keys the decoder knows: Ctrl-2, F1-F10, the cursor
// block, Insert, Delete, F11 and F12.
bool known_scan_code(uint8_t code) {
    return code == KEY_CTRL_2 || (code >= KEY_F1 && code <= KEY_F10) || code == KEY_HOME ||
           code == KEY_UP || code == KEY_PGUP || code == KEY_LEFT || code == KEY_RIGHT ||
           code == KEY_END || code == KEY_DOWN || code == KEY_PGDN || code == KEY_INSERT ||
           code == KEY_DELETE || code == KEY_F11 || code == KEY_F12;
}

void check_keys(const DecodedKeys& keys) {
    fuzz_check(keys.lost == 0, "a key lost for want of room in the output");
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
