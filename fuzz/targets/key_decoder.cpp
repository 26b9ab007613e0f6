// Any bytes from the terminal, the start's wait for replies ending after as
// many of them as the first byte says: every key decoded finds room in the
// output (no typed byte is lost) and is one the PC keyboard can give. A palette
// reply taken from them goes back to the terminal at the end: what goes back
// is only the 16 entries' sets, with nothing riding along.
#include "platform/terminal/key_decoder.h"

#include "fuzz/fuzz_support.h"
#include "platform/pc_keys.h"
#include "platform/terminal/terminal_palette.h"

#include <bit>
#include <string_view>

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

void check_restore(const TerminalPalette& palette) {
    char buffer[512];
    size_t length = format_palette_restore(palette, buffer, sizeof buffer);
    fuzz_check(palette.reported == 0 || length > 0, "a reported palette that is not set back");
    std::string_view restore(buffer, length);
    size_t sets = 0;
    for (size_t at = 0; at < restore.size(); sets++) {
        fuzz_check(restore.compare(at, 4, "\x1b]4;") == 0, "a palette set that is no OSC 4");
        size_t end = restore.find("\x1b\\", at);
        fuzz_check(end != std::string_view::npos, "a palette set without its end");
        for (size_t k = at + 4; k < end; k++) {
            char c = restore[k];
            bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                           (c >= 'A' && c <= 'F') || c == ';' || c == ':' || c == '/' || c == 'r' ||
                           c == 'g';
            fuzz_check(allowed, "a byte in a palette set that no colour has");
        }
        at = end + 2;
    }
    fuzz_check(sets == static_cast<size_t>(std::popcount(palette.reported)),
               "not one set for each reported entry");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyDecoder decoder;
    TerminalPalette palette;
    size_t start_wait_ends = size > 0 ? data[0] : 0;
    for (size_t i = 0; i < size; i++) {
        if (i == start_wait_ends) key_decoder_hold_pending(decoder);
        DecodedKeys keys;
        key_decoder_feed(decoder, data[i], keys);
        check_keys(keys);
        check_decoder(decoder);
        if (keys.osc_reply) {
            fuzz_check(decoder.osc_length >= 0 && decoder.osc_length <= OSC_REPLY_MAX,
                       "an OSC reply longer than its buffer");
            take_palette_reply(
                palette, std::string_view(decoder.osc, static_cast<size_t>(decoder.osc_length)));
        }
    }
    check_restore(palette);
    DecodedKeys keys;
    key_decoder_flush(decoder, keys);
    check_keys(keys);
    fuzz_check(!key_decoder_pending(decoder), "bytes pending after a flush");
    return 0;
}
