/*
 * Builds and reads the OSC 4 sequences that query, set and restore the terminal's 16 palette
 * entries. Each reply's content goes through take_palette_reply, which checks the entry number and
 * the rgb: form, then stores the spec and sets that entry's bit in reported.
 * format_palette_restore writes back only the entries whose bit is set.
 */
#include "platform/terminal/terminal_palette.h"

#include "platform/terminal/terminal_sequences.h"

#include <cstring>

namespace {

constexpr std::string_view OSC = "\x1b]";
constexpr std::string_view ST = "\x1b\\";

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "rgb:" and three slash-separated components of one to four hex digits:
// the only form written back to the terminal, so nothing else can ride along.
bool is_rgb_spec(std::string_view spec) {
    // The length check also bounds the copy in take_palette_reply: "rgb:ffff/ffff/ffff" is exactly
    // PALETTE_SPEC_MAX characters.
    if (spec.size() > PALETTE_SPEC_MAX || spec.substr(0, 4) != "rgb:") return false;
    spec.remove_prefix(4);
    for (int component = 0; component < 3; component++) {
        size_t digits = 0;
        while (digits < spec.size() && is_hex(spec[digits]))
            digits++;
        if (digits < 1 || digits > 4) return false;
        spec.remove_prefix(digits);
        if (component < 2) {
            if (spec.empty() || spec[0] != '/') return false;
            spec.remove_prefix(1);
        }
    }
    // Anything after the third component rejects the spec.
    return spec.empty();
}

// "ESC ] 4 ; n ;", which every query, set and restore of entry n starts with.
void append_entry_start(std::string& out, int entry) {
    out += OSC;
    out += "4;";
    append_number(out, entry);
    out += ';';
}

// Only the low 8 bits count, so callers may pass an unmasked shift: 0x1A3 gives "a3".
void append_hex_byte(std::string& out, int value) {
    static const char DIGITS[] = "0123456789abcdef";
    out += DIGITS[(value >> 4) & 15];
    out += DIGITS[value & 15];
}

} // namespace

void append_palette_queries(std::string& out) {
    for (int n = 0; n < TERMINAL_PALETTE_COLORS; n++) {
        append_entry_start(out, n);
        out += '?';
        out += ST;
    }
}

bool take_palette_reply(TerminalPalette& palette, std::string_view content) {
    if (content.substr(0, 2) != "4;") return false;
    content.remove_prefix(2);
    size_t semicolon = content.find(';');
    // A missing semicolon yields npos and fails here. This allows one or two digits, as in
    // "4;15;rgb:…".
    if (semicolon == 0 || semicolon > 2) return false;
    int entry = 0;
    for (size_t i = 0; i < semicolon; i++) {
        if (content[i] < '0' || content[i] > '9') return false;
        entry = entry * 10 + (content[i] - '0');
    }
    if (entry >= TERMINAL_PALETTE_COLORS) return false;
    std::string_view spec = content.substr(semicolon + 1);
    if (!is_rgb_spec(spec)) return false;
    // is_rgb_spec capped the size at PALETTE_SPEC_MAX, so the spec and its NUL fit the row.
    std::memcpy(palette.spec[entry], spec.data(), spec.size());
    palette.spec[entry][spec.size()] = '\0';
    // A repeated reply for an entry overwrites its spec, and its bit stays set.
    palette.reported = static_cast<uint16_t>(palette.reported | (1u << entry));
    return true;
}

bool palette_fully_reported(const TerminalPalette& palette) {
    return palette.reported == 0xFFFF;
}

int ansi_color_of_vga(int vga_color) {
    static const int ANSI_ORDER[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // The low three bits are reordered and the brightness bit is kept: VGA 1 gives 4, and VGA 12
    // (4|8) gives 1|8 = 9.
    return ANSI_ORDER[vga_color & 7] | (vga_color & 8);
}

void append_palette_set(std::string& out, int entry, int32_t rgb) {
    append_entry_start(out, entry);
    out += "rgb:";
    append_hex_byte(out, rgb >> 16);
    out += '/';
    append_hex_byte(out, rgb >> 8);
    out += '/';
    append_hex_byte(out, rgb);
    out += ST;
}

size_t format_palette_restore(const TerminalPalette& palette, char* buffer, size_t size) {
    std::string out;
    for (int n = 0; n < TERMINAL_PALETTE_COLORS; n++) {
        if ((palette.reported & (1u << n)) == 0) continue;
        append_entry_start(out, n);
        out += palette.spec[n];
        out += ST;
    }
    // Nothing is copied when the bytes do not fit. With no entry reported, out is empty, so the
    // result is 0 as well.
    if (out.size() > size) return 0;
    std::memcpy(buffer, out.data(), out.size());
    return out.size();
}
