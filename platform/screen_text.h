// The text screen as text: each cell's code page 437 glyph as UTF-8, a row a
// line, never a control. Every edition that hands the screen on as text (the
// window's and the terminal's last words, the page's live region, the headless
// dump) writes it here, each in its own form.
#pragma once

#include <cstdint>
#include <string>

struct ScreenTextForm {
    // Line characters, shades, blocks and the no-break space (0xB0-0xDF, 0xFF)
    // as blanks: for a screen reader they are pictures, not words.
    bool pictures_as_blanks = false;
    // Every cell of every row. Otherwise a row ends at its last non-blank cell
    // and the blank rows after the last that holds text are left out (a blank
    // screen gives "").
    bool whole_rows = false;
    const char* line_end = "\n";
    bool end_last_line = true; // the last line ends with line_end too
};

// screen holds the 80x25 cells, character then attribute.
std::string screen_text(const uint8_t* screen, const ScreenTextForm& form);

// The emulated PC's screen in the plain form, for an edition whose screen is
// gone once the program has ended (the window's): what it showed last reaches
// the terminal that started it.
std::string screen_plain_text();
