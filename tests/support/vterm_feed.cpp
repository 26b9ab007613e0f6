/*
 * Holds back the unfinished tail of a write to libvterm, so that an OSC string, a trailing ESC or
 * a split UTF-8 character only reaches vterm_input_write once whole. It also parses the OSC 4
 * palette sets ("4;n;rgb:r/g/b") that libvterm leaves to its fallback. whole_length finds where
 * the tail starts. vterm_feed appends the new bytes to held, writes everything before that point
 * and keeps the rest, so held must live as long as the VTerm it serves.
 */
#include "tests/support/vterm_feed.h"

#include <cstdint>
#include <vterm.h>

namespace {

// Where the unfinished end of bytes starts: an OSC string without its end, an
// ESC that may open one or end one, or a UTF-8 character without its rest.
size_t whole_length(std::string_view bytes) {
    // Only the last opener matters: once BEL or ST follows it, the OSC is whole. With
    // "ab\x1b]0;t", the rest "0;t" has neither, so 2 is returned and the OSC waits.
    size_t osc = bytes.rfind("\x1b]");
    if (osc != std::string_view::npos) {
        std::string_view rest = bytes.substr(osc + 2);
        if (rest.find('\a') == std::string_view::npos &&
            rest.find("\x1b\\") == std::string_view::npos)
            return osc;
    }
    // A final ESC may open a sequence or be the first half of ST.
    if (!bytes.empty() && bytes.back() == '\x1b') return bytes.size() - 1;
    // A character of at most four bytes that lacks its end has at most three present. For
    // "…\xe2\x96", back 1 is a continuation byte and back 2 is a lead byte needing 3, which is
    // more than 2, so the last two bytes are held.
    for (size_t back = 1; back <= 3 && back <= bytes.size(); back++) {
        uint8_t b = static_cast<uint8_t>(bytes[bytes.size() - back]);
        if ((b & 0xC0) == 0x80) continue; // a continuation byte: look further back
        size_t need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        if (need > back) return bytes.size() - back;
        break;
    }
    return bytes.size();
}

// Reads one to four lowercase hex digits, scales them to 0–255 and advances text past them. "cd"
// gives 205*255/255 = 205; "cdcd" gives 52685*255/65535 = 205; "f" gives 255.
bool parse_component(std::string_view& text, uint8_t* value) {
    size_t digits = 0;
    unsigned v = 0;
    for (; digits < text.size() && digits < 4; digits++) {
        char c = text[digits];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) break;
        v = v * 16 + static_cast<unsigned>(d);
    }
    if (digits == 0) return false;
    unsigned max = (1u << (4 * digits)) - 1;
    *value = static_cast<uint8_t>(v * 255 / max);
    text.remove_prefix(digits);
    return true;
}

} // namespace

void vterm_feed(VTerm* vt, std::string& held, std::string_view bytes) {
    held.append(bytes);
    size_t whole = whole_length(held);
    vterm_input_write(vt, held.data(), whole);
    held.erase(0, whole);
}

// The entry is one or two characters before the next ';' and must be below 16. After "rgb:" come
// three components split by '/', with nothing after the third.
bool vterm_take_palette_sequence(VTerm* vt, std::string_view command) {
    if (command.substr(0, 2) != "4;") return false;
    command.remove_prefix(2);
    size_t semicolon = command.find(';');
    if (semicolon == std::string_view::npos || semicolon == 0 || semicolon > 2) return false;
    int entry = 0;
    for (size_t i = 0; i < semicolon; i++)
        entry = entry * 10 + (command[i] - '0');
    command.remove_prefix(semicolon + 1);
    if (entry >= 16 || command.substr(0, 4) != "rgb:") return false;
    command.remove_prefix(4);
    uint8_t rgb[3];
    for (int i = 0; i < 3; i++) {
        if (!parse_component(command, &rgb[i])) return false;
        if (i < 2 && (command.empty() || command[0] != '/')) return false;
        if (i < 2) command.remove_prefix(1);
    }
    if (!command.empty()) return false;
    VTermColor color;
    vterm_color_rgb(&color, rgb[0], rgb[1], rgb[2]);
    vterm_state_set_palette_color(vterm_obtain_state(vt), entry, &color);
    return true;
}
