// The shortest byte forms of the control sequences that draw the screen.
// Every form is one that xterm, tmux and libvterm read alike.
#pragma once

#include <cstdint>
#include <string>

void append_number(std::string& out, int n);

// SGR parameters that set a colour (without CSI and final byte): packed RGB
// in 24-bit mode, an xterm palette index otherwise.
void append_color_parameters(std::string& out, bool truecolor, int32_t color, bool foreground);
// The SGR parameter that names one of the terminal's 16 colours.
void append_palette_color_parameter(std::string& out, int entry, bool foreground);

// Moves the cursor from (from_row, from_column) to (row, column), terminal
// coordinates from 1, by the shortest form; 0 for from_row means the cursor's
// place is not known.
void append_move(std::string& out, int from_row, int from_column, int row, int column);
size_t move_length(int from_row, int from_column, int row, int column);

// CSI n followed by final, with n left out where 1 is the default.
void append_csi_count(std::string& out, int n, char final_byte);
size_t csi_count_length(int n);
