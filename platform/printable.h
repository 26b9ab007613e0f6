// Bytes that a user or a file gave, fit to repeat in a message on a terminal.
#pragma once

#include <string>
#include <string_view>

// bytes as a message shows them: printable ASCII and well-formed UTF-8 as
// they are; every other byte as \xHH (two lower-case hex digits), and a
// backslash as \\ so that the form stays unambiguous. Escaped are the control
// bytes (0x00-0x1F, 0x7F), the C1 controls even as UTF-8 (a terminal may act
// on U+009B as on ESC [), the marks that reorder a line's direction, and each
// byte of a malformed, overlong or surrogate sequence. No byte that acts on a
// terminal passes through.
std::string printable(std::string_view bytes);
