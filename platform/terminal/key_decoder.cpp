#include "platform/terminal/key_decoder.h"

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace {

constexpr uint8_t ESC = 0x1B;

void emit(DecodedKeys& out, uint8_t code, bool extended) {
    if (out.count < MAX_DECODED_KEYS)
        out.keys[out.count++] = DecodedKey{code, extended};
    else
        out.lost++;
}

void emit_plain(DecodedKeys& out, uint8_t byte) {
    // A plain 0 would start an extended key and swallow the next key as its
    // scan code: NUL (Ctrl-@, Ctrl-Space) is Ctrl-2, as the PC keyboard gives it.
    if (byte == 0) {
        emit(out, KEY_CTRL_2, true);
        return;
    }
    emit(out, byte == 0x7F ? KEY_BACKSPACE : byte, false); // terminals send DEL for Backspace
}

// F1-F4 and the cursor keys share final letters between CSI and SS3 forms.
uint8_t scan_for_letter(uint8_t letter) {
    switch (letter) {
        case 'A': return KEY_UP;
        case 'B': return KEY_DOWN;
        case 'C': return KEY_RIGHT;
        case 'D': return KEY_LEFT;
        case 'H': return KEY_HOME;
        case 'F': return KEY_END;
        case 'P': return KEY_F1;
        case 'Q': return KEY_F1 + 1;
        case 'R': return KEY_F1 + 2;
        case 'S': return KEY_F1 + 3;
        default: return 0;
    }
}

// "ESC [ n ~" keys (xterm, rxvt, the Linux console, tmux, screen).
uint8_t scan_for_tilde(int n) {
    switch (n) {
        case 1:
        case 7: return KEY_HOME;
        case 2: return KEY_INSERT;
        case 3: return KEY_DELETE;
        case 4:
        case 8: return KEY_END;
        case 5: return KEY_PGUP;
        case 6: return KEY_PGDN;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return static_cast<uint8_t>(KEY_F1 + n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return static_cast<uint8_t>(KEY_F1 + 5 + n - 17);
        case 23: return KEY_F11;
        case 24: return KEY_F12;
        default: return 0;
    }
}

// A complete CSI sequence: pending holds ESC '[' params... final.
void decode_csi(const KeyDecoder& d, DecodedKeys& out) {
    uint8_t final_byte = d.pending[d.pending_count - 1];
    // The Linux console's F1-F5: ESC [ [ A .. E.
    if (d.pending_count == 4 && d.pending[2] == '[') {
        if (final_byte >= 'A' && final_byte <= 'E') {
            emit(out, static_cast<uint8_t>(KEY_F1 + final_byte - 'A'), true);
        }
        return;
    }
    int first = 0;
    int parameters = 1;
    bool private_marker = false;
    for (int i = 2; i < d.pending_count - 1; i++) {
        uint8_t b = d.pending[i];
        if (b == ';') {
            parameters++;
            continue;
        }
        if (parameters > 1) continue; // later parameters are modifiers
        if (b >= '0' && b <= '9') {
            if (first < 1000) first = first * 10 + (b - '0');
        } else {
            private_marker = true; // '<', '=', '>', '?', or an intermediate
        }
    }
    if (private_marker) return; // reports and mouse events, not keys
    // A cursor position report: ESC [ row ; column R. Only the start asks
    // for one; any other is a late answer and no key.
    if (final_byte == 'R' && parameters > 1) {
        out.cursor_row = first;
        return;
    }
    uint8_t scan = final_byte == '~' ? scan_for_tilde(first) : scan_for_letter(final_byte);
    if (scan != 0) emit(out, scan, true);
}

void decode_ss3(uint8_t final_byte, DecodedKeys& out) {
    if (final_byte == 'M') { // keypad Enter in application mode
        emit(out, KEY_ENTER, false);
        return;
    }
    uint8_t scan = scan_for_letter(final_byte);
    if (scan != 0) emit(out, scan, true);
}

void decode_utf8(const KeyDecoder& d, DecodedKeys& out) {
    int byte = cp437_from_utf8_sequence(d.pending, d.pending_count);
    if (byte > 0) emit(out, static_cast<uint8_t>(byte), false);
}

bool sequence_complete(const KeyDecoder& d) {
    const uint8_t* p = d.pending;
    int n = d.pending_count;
    if (p[0] != ESC) return n == utf8_sequence_length(p[0]);
    if (n < 2) return false;
    if (p[1] == 'O') return n == 3;
    if (p[1] != '[') return true;
    if (n == 2) return false;
    if (p[2] == '[') return n == 4;
    uint8_t last = p[n - 1];
    return n > 2 && last >= 0x40 && last <= 0x7E;
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a
// string that runs to ST or BEL: terminals' replies, never keys.
bool opens_control_string(uint8_t byte) {
    return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// What may follow ESC in a terminal's report or reply.
bool introduces_sequence(uint8_t byte) {
    return byte == '[' || byte == 'O' || opens_control_string(byte);
}

void start_skip(KeyDecoder& d, KeySkip skip, int count) {
    d.skip = skip;
    d.skip_count = count;
}

void decode_pending(KeyDecoder& d, DecodedKeys& out) {
    const uint8_t* p = d.pending;
    if (p[0] != ESC) {
        decode_utf8(d, out);
    } else if (p[1] == '[' && d.pending_count == 3 && p[2] == 'M') {
        start_skip(d, KeySkip::MOUSE_REPORT, 3); // button, column, row: any bytes
    } else if (p[1] == '[') {
        decode_csi(d, out);
    } else if (p[1] == 'O') {
        decode_ss3(p[2], out);
    } else if (opens_control_string(p[1])) {
        start_skip(d, KeySkip::CONTROL_STRING, 0);
        d.string_opener = p[1];
        d.osc_length = 0;
    } else {
        // Alt and a key: the Esc key, then the key.
        emit(out, ESC, false);
        emit_plain(out, p[1]);
    }
    d.pending_count = 0;
}

// A control string has ended by BEL or ST: an OSC that fit is handed on.
void end_control_string(KeyDecoder& d, DecodedKeys& out) {
    d.skip = KeySkip::NOTHING;
    if (d.string_opener == ']' && d.osc_length <= OSC_REPLY_MAX) out.osc_reply = true;
}

// True when byte belongs to what is being dropped.
bool skip_byte(KeyDecoder& d, uint8_t byte, DecodedKeys& out) {
    switch (d.skip) {
        case KeySkip::NOTHING: return false;
        case KeySkip::OVERLONG_SEQUENCE:
            if (byte >= 0x20 && byte <= 0x7E) {
                if (byte >= 0x40) d.skip = KeySkip::NOTHING;
                return true;
            }
            break;
        case KeySkip::CONTROL_STRING:
            if (byte == ESC) {
                d.skip = KeySkip::STRING_ESC;
                return true;
            }
            // BEL ends the string; CAN and SUB cancel it.
            if (byte == 0x07) {
                end_control_string(d, out);
                return true;
            }
            if (byte == 0x18 || byte == 0x1A) {
                d.skip = KeySkip::NOTHING;
                return true;
            }
            if (d.osc_length < OSC_REPLY_MAX) d.osc[d.osc_length] = static_cast<char>(byte);
            if (d.osc_length <= OSC_REPLY_MAX) d.osc_length++; // one past: it did not fit
            if (++d.skip_count <= CONTROL_STRING_MAX) return true;
            break;
        case KeySkip::STRING_ESC:
            d.skip = KeySkip::NOTHING;
            if (byte == '\\') { // ST
                end_control_string(d, out);
                return true;
            }
            // Any other sequence ends the string and is read as itself.
            if (byte >= 0x20) {
                d.pending[0] = ESC;
                d.pending_count = 1;
            }
            return false;
        case KeySkip::STRING_END:
            // Over a slow link the ST's two bytes may come apart.
            d.skip = KeySkip::NOTHING;
            if (byte != '\\') return false;
            end_control_string(d, out);
            return true;
        case KeySkip::MOUSE_REPORT:
            if (--d.skip_count == 0) d.skip = KeySkip::NOTHING;
            return true;
    }
    d.skip = KeySkip::NOTHING;
    return false;
}

} // namespace

void key_decoder_feed(KeyDecoder& d, uint8_t byte, DecodedKeys& out) {
    if (skip_byte(d, byte, out)) return;
    if (d.pending_count > 0) {
        bool in_escape = d.pending[0] == ESC;
        // A fresh ESC, a control byte inside an escape sequence, or a byte
        // that cannot continue a UTF-8 character ends what was pending.
        if ((in_escape && (byte == ESC || (d.pending_count >= 2 && byte < 0x20))) ||
            (!in_escape && (byte & 0xC0) != 0x80)) {
            key_decoder_flush(d, out);
        }
    }
    if (d.pending_count == 0) {
        if (byte == ESC || utf8_sequence_length(byte) > 0) {
            d.pending[d.pending_count++] = byte;
            return;
        }
        if (byte >= 0x80) return; // not UTF-8: nothing to type
        emit_plain(out, byte);
        return;
    }
    if (d.pending_count < 0 || d.pending_count >= static_cast<int>(sizeof d.pending)) {
        d.pending_count = 0; // an overlong sequence is dropped whole
        d.pending_is_reply = false;
        d.skip = KeySkip::OVERLONG_SEQUENCE;
        return;
    }
    d.pending[d.pending_count++] = byte;
    if (d.pending_is_reply && d.pending_count == 2 && d.pending[0] == ESC &&
        !introduces_sequence(byte)) {
        // A held ESC that no sequence followed is dropped; the byte after it
        // is a key of its own.
        d.pending_count = 0;
        d.pending_is_reply = false;
        emit_plain(out, byte);
        return;
    }
    if (!sequence_complete(d)) return;
    int keys_before = out.count;
    decode_pending(d, out);
    if (d.pending_is_reply) out.count = keys_before;
    d.pending_is_reply = false;
}

bool key_decoder_pending(const KeyDecoder& d) {
    return (d.pending_count > 0 && !d.pending_is_reply) || d.skip == KeySkip::STRING_ESC;
}

void key_decoder_flush(KeyDecoder& d, DecodedKeys& out) {
    // A string's last ESC whose backslash is late: the string has ended,
    // and that backslash is no key when it comes.
    if (d.skip == KeySkip::STRING_ESC) d.skip = KeySkip::STRING_END;
    if (d.pending_count == 0) return;
    if (d.pending[0] == ESC && !d.pending_is_reply) {
        emit(out, ESC, false);
        // What followed an ESC that never completed is typed as itself.
        for (int i = 1; i < d.pending_count; i++)
            emit_plain(out, d.pending[i]);
    }
    d.pending_count = 0;
    d.pending_is_reply = false;
}

void key_decoder_hold_pending(KeyDecoder& d) {
    d.pending_is_reply = d.pending_count > 0;
}
