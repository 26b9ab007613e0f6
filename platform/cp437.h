// Code page 437, the PC's character set, and Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

extern const char32_t CP437_TO_UNICODE[256];

// The glyph of a screen byte as UTF-8 (a blank for 0).
std::string_view cp437_utf8(uint8_t byte);

// The byte whose glyph is code_point, or -1 when the code page has none.
int cp437_from_unicode(char32_t code_point);

// The length of the UTF-8 sequence that lead starts (2 to 4); 0 for a byte
// that starts none (ASCII, a continuation, an overlong or too high lead).
int utf8_sequence_length(uint8_t lead);
// The byte whose glyph is the character of a whole UTF-8 sequence (its
// length bytes, lead first), or -1 as cp437_from_unicode.
int cp437_from_utf8_sequence(const uint8_t* sequence, int length);

// UTF-8 text (typed into a window or a page) as code page 437 bytes: ASCII as
// itself, every other character as the byte that shows it; characters the
// code page lacks, and malformed sequences, are left out.
std::string cp437_from_utf8(std::string_view utf8);
