// The text screen as plain text, for an edition whose screen is gone once the
// program has ended (the window's): what it showed last reaches the terminal
// that started it.
#pragma once

#include <string>

// Each row's glyphs as UTF-8 up to its last non-blank cell, then a line feed;
// the blank rows after the last that holds text are left out (a blank screen
// gives ""). Every byte shows as its code page 437 glyph, never as a control.
std::string screen_plain_text();
