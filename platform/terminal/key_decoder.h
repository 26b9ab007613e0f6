// Turns the bytes a terminal sends for keys into the PC's key codes: ordinary
// keys as one byte, extended keys as 0 and a scan code.
#pragma once

#include "platform/pc_keys.h"

#include <cstddef>
#include <cstdint>

// The longest escape sequence or UTF-8 character kept; a longer one is dropped.
constexpr int KEY_DECODER_PENDING_BYTES = 64;
// The most keys one byte can complete: a pending sequence cut short by a
// control byte is typed byte by byte (ESC and what followed it), then the
// control byte itself.
constexpr int MAX_DECODED_KEYS = KEY_DECODER_PENDING_BYTES + 1;

// Bytes the terminal sends that are no keys, dropped as they come.
enum class KeySkip : uint8_t {
    NOTHING,
    OVERLONG_SEQUENCE, // the rest of an overlong sequence, up to its final byte
    CONTROL_STRING,    // a reply or report: OSC, DCS, APC, PM or SOS, up to ST or BEL
    STRING_ESC,        // an ESC inside a control string: ST when a backslash follows
    STRING_END,        // that ESC met a pause: a late backslash still ends the string
    MOUSE_REPORT,      // the three bytes of an X10 mouse report after ESC [ M
};

// Longest control string dropped whole; past it, bytes are keys again.
constexpr int CONTROL_STRING_MAX = 4096;
// Longest OSC reply kept for the frontend (a palette entry's is about 25 bytes).
constexpr int OSC_REPLY_MAX = 64;

struct KeyDecoder {
    uint8_t pending[KEY_DECODER_PENDING_BYTES] = {}; // a sequence or character in progress
    int pending_count = 0;
    bool pending_is_reply = false; // it began while keys were not read: no keys, however it ends
    KeySkip skip = KeySkip::NOTHING;
    int skip_count = 0;           // bytes of the control string so far; mouse report bytes left
    uint8_t string_opener = 0;    // the byte after ESC that opened the control string
    char osc[OSC_REPLY_MAX] = {}; // an OSC string's content, when it fits
    int osc_length = 0;
};

struct DecodedKeys {
    DecodedKey keys[MAX_DECODED_KEYS];
    int count = 0;
    int lost = 0;           // keys that found no room: none while MAX_DECODED_KEYS is right
    bool osc_reply = false; // an OSC string ended whole: decoder.osc holds it
    int cursor_row = 0;     // a cursor position report (ESC [ row ; column R) came
};

// Feeds one byte; the keys it completes are appended to out.
void key_decoder_feed(KeyDecoder& decoder, uint8_t byte, DecodedKeys& out);
// True while an escape sequence or UTF-8 character is incomplete, or a
// control string may just have ended.
bool key_decoder_pending(const KeyDecoder& decoder);
// Ends what is pending after the input has paused: a lone ESC is the Esc key.
void key_decoder_flush(KeyDecoder& decoder, DecodedKeys& out);
// What is pending now began while keys were not read (the start, waiting for
// replies): it waits for its rest however long that takes, and gives no keys
// however it ends.
void key_decoder_hold_pending(KeyDecoder& decoder);
