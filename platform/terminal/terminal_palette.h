// The terminal's own 16 colours. Where the terminal reports them, the program
// sets them to the DAC's and draws with the short SGR forms that name them: a
// fade then costs a few palette entries a step instead of a repaint. The
// entries as the terminal reported them are set back at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int TERMINAL_PALETTE_COLORS = 16;
// "rgb:" and three components of up to four hex digits.
constexpr size_t PALETTE_SPEC_MAX = 18;

struct TerminalPalette {
    char spec[TERMINAL_PALETTE_COLORS][PALETTE_SPEC_MAX + 1] = {}; // as reported
    uint16_t reported = 0;                                         // bit n: entry n's reply came
};

// The queries for the 16 entries (OSC 4 with "?"), ended by ST: a BEL would
// ring on a terminal that does not read OSC.
void append_palette_queries(std::string& out);

// Takes the content of an OSC reply ("4;n;rgb:r/g/b", between "ESC ]" and its
// end); false when it is none of the 16 entries' or not in that form.
bool take_palette_reply(TerminalPalette& palette, std::string_view content);

bool palette_fully_reported(const TerminalPalette& palette);

// The terminal's entry for a VGA colour: ANSI orders its colours red, green,
// blue where the VGA orders them blue, green, red. So a terminal that ignores
// the program's entries still shows each colour's nearest kin.
int ansi_color_of_vga(int vga_color);

// Sets entry n to a packed RGB colour.
void append_palette_set(std::string& out, int entry, int32_t rgb);

// The bytes that set every entry back as reported into buffer; their length,
// 0 when they do not fit.
size_t format_palette_restore(const TerminalPalette& palette, char* buffer, size_t size);
