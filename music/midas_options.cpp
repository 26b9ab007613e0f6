/*
 * Reads the sound kit's option text into a SoundSettings. parse_midas_options looks for each '-'
 * or '/', takes the next character as the option letter and the run of non-blank characters after
 * it as the value, and hands both to apply_option, which sets the matching field. Options apply
 * left to right, so a later one overrides an earlier one. The first bad option stops the walk and
 * returns its message, and the options before it stay applied.
 */
#include "music/midas_options.h"

#include <climits>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

int digit_value(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // A letter outside the base counts as no digit: in base 10, 'a' gives 10, which is not below
    // 10, so the result is -1.
    return v < base ? v : -1;
}

// The leading digits of value; 0 when there are none. Saturates rather than
// overflowing, so a long run of digits stays a large number.
int read_number(std::string_view value, int base) {
    long long n = 0;
    for (char c : value) {
        int d = digit_value(c, base);
        if (d < 0) break;
        n = n * base + d;
        // Clamping at each step keeps n at most INT_MAX before the next multiply, so n * 16 + 15
        // still fits in a long long.
        if (n > INT_MAX) n = INT_MAX;
    }
    return static_cast<int>(n);
}

const char* apply_output_mode(std::string_view letters, SoundSettings* settings) {
    for (char c : letters) {
        switch (c) {
            case '8': settings->output_bits = 8; break;
            case '1': settings->output_bits = 16; break;
            case 'm': settings->output_channels = 1; break;
            case 's': settings->output_channels = 2; break;
            default: return "Invalid output mode character";
        }
    }
    return nullptr;
}

const char* apply_option(char letter, std::string_view value, SoundSettings* settings) {
    switch (letter) {
        case 's': {
            int device = read_number(value, 10);
            // Only devices 1 to 5 pass, so "-s0" is refused even though 0 means detect.
            if (device < SOUND_DEVICE_GRAVIS_ULTRASOUND || device > SOUND_DEVICE_NO_SOUND) {
                return "Illegal Sound Device";
            }
            settings->device = device;
            return nullptr;
        }
        // The port is hexadecimal: "-p220" sets 544.
        case 'p': settings->port = read_number(value, 16); return nullptr;
        case 'i': settings->irq = read_number(value, 10); return nullptr;
        case 'd': settings->dma = read_number(value, 10); return nullptr;
        case 'm': settings->mixing_rate_hz = read_number(value, 10); return nullptr;
        case 'o': return apply_output_mode(value, settings);
        case 'e': settings->use_ems = false; return nullptr;
        case 't': settings->switch_t = true; return nullptr;
        case 'u': settings->switch_u = true; return nullptr;
        case 'v': settings->switch_v = true; return nullptr;
        default: return "Unknown option character";
    }
}

} // namespace

const char* parse_midas_options(std::string_view text, SoundSettings* settings) {
    size_t pos = 0;
    while (pos < text.size()) {
        // Whatever stands before an option's "-" or "/" is not part of it.
        if (text[pos] != '-' && text[pos] != '/') {
            pos++;
            continue;
        }
        pos++;
        // A sign at the text's end gives letter '\0', and a blank after the sign is not consumed;
        // either way apply_option returns its unknown-option message.
        char letter = pos < text.size() ? text[pos] : '\0';
        if (letter != '\0' && !is_blank(letter)) pos++;
        size_t end = pos;
        while (end < text.size() && !is_blank(text[end]))
            end++;
        const char* error = apply_option(letter, text.substr(pos, end - pos), settings);
        if (error != nullptr) return error;
        pos = end;
    }
    return nullptr;
}
