// What the real lucidawn wrote to a PtyTerminal, checked: every sequence
// whole, the modes and the palette it leaves the terminal in.
#pragma once

#include "tests/e2e/pty_terminal.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Problems in the bytes: an escape sequence or a UTF-8 character that another
// one cuts into, or that the output ends inside.
std::vector<std::string> split_sequences(const std::string& out);

// The modes the output leaves the terminal in, read from its sequences.
struct ModesLeft {
    bool synchronized_update = false; // ?2026 set
    bool scroll_region = false;       // a region set by CSI t;b r
    bool cursor_hidden = false;       // ?25 reset
};
ModesLeft modes_left(const std::string& out);

// Frames as the output holds them: every synchronized update begun is ended.
// A frame the terminal was behind on may be cut after a whole run of cells
// and continued by the next frame, inside the same update; but none is ever
// left begun, and none ends that was not begun.
bool frames_whole(const std::string& out);

// The last set of each of the 16 entries is the terminal's own colour, as it
// reported it (an xterm's).
testing::AssertionResult palette_given_back(const PtyTerminal& term);

// Waits until the program has filled the pty and stopped writing.
void wait_until_stalled(PtyTerminal& term);
