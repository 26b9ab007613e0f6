#include "platform/printable.h"

#include <cstdint>

namespace {

// The code point of the well-formed UTF-8 sequence at the start of bytes, and
// its length; 0 when it is not one (a lone continuation byte, an overlong
// form, a surrogate, beyond U+10FFFF, cut short).
int utf8_sequence(std::string_view bytes, char32_t* code_point) {
    auto lead = static_cast<uint8_t>(bytes[0]);
    int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || bytes.size() < static_cast<size_t>(length)) return 0;
    char32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; i++) {
        auto byte = static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
        if ((byte & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte & 0x3F);
    }
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < SMALLEST[length] || value > 0x10FFFF) return 0;
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    *code_point = value;
    return length;
}

// Characters that are well-formed but act rather than show: the C1 controls
// and the marks and embeddings that turn a line's direction (which can make
// a message read other than it is).
bool acts(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void append_escaped(std::string* out, std::string_view bytes) {
    static const char HEX[] = "0123456789abcdef";
    for (char c : bytes) {
        auto byte = static_cast<uint8_t>(c);
        *out += "\\x";
        *out += HEX[byte >> 4];
        *out += HEX[byte & 15];
    }
}

} // namespace

std::string printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte == '\\') {
            out += "\\\\";
            i++;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            i++;
        } else if (byte < 0x80) {
            append_escaped(&out, bytes.substr(i, 1));
            i++;
        } else {
            char32_t code_point = 0;
            size_t length = static_cast<size_t>(utf8_sequence(bytes.substr(i), &code_point));
            if (length == 0) {
                append_escaped(&out, bytes.substr(i, 1));
                i++;
            } else {
                if (acts(code_point))
                    append_escaped(&out, bytes.substr(i, length));
                else
                    out.append(bytes.substr(i, length));
                i += length;
            }
        }
    }
    return out;
}
