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

// UTF-8 text (typed into a window or a page) as code page 437 bytes: ASCII as
// itself, every other character as the byte that shows it; characters the
// code page lacks, and malformed sequences, are left out.
std::string cp437_from_utf8(std::string_view utf8);
