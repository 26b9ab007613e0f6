// Turns the bytes a terminal sends for keys into the PC's key codes: ordinary
// keys as one byte, extended keys as 0 and a scan code.
#pragma once

#include <cstddef>
#include <cstdint>

struct DecodedKey {
    uint8_t code = 0;
    bool extended = false; // code is a scan code, read after a 0 byte
};

// The longest escape sequence or UTF-8 character kept; a longer one is dropped.
constexpr int KEY_DECODER_PENDING_BYTES = 64;
// The most keys one byte can complete: a pending sequence cut short by a
// control byte is typed byte by byte (ESC and what followed it), then the
// control byte itself.
constexpr int MAX_DECODED_KEYS = KEY_DECODER_PENDING_BYTES + 1;

struct KeyDecoder {
    uint8_t pending[KEY_DECODER_PENDING_BYTES] = {}; // a sequence or character in progress
    int pending_count = 0;
    bool discarding = false; // the rest of an overlong sequence, up to its final byte
};

struct DecodedKeys {
    DecodedKey keys[MAX_DECODED_KEYS];
    int count = 0;
    int lost = 0; // keys that found no room: none while MAX_DECODED_KEYS is right
};

// Feeds one byte; the keys it completes are appended to out.
void key_decoder_feed(KeyDecoder& decoder, uint8_t byte, DecodedKeys& out);
// True while an escape sequence or UTF-8 character is incomplete.
bool key_decoder_pending(const KeyDecoder& decoder);
// Ends what is pending after the input has paused: a lone ESC is the Esc key.
void key_decoder_flush(KeyDecoder& decoder, DecodedKeys& out);
