// Choosing the window edition at start-up: lucidawn --window hands over to
// lucidawn-window, installed beside it, before touching the terminal. Each
// executable links exactly one frontend; the window's options are read here.
#pragma once

#include <vector>

struct WindowOptions {
    bool window = false;             // --window
    bool crt_aspect = false;         // --aspect: the 4:3 shape of a CRT
    std::vector<char*> program_args; // argv[0], the reader's own arguments, nullptr
};

// Takes --window and --aspect out of the command line (up to a "--", which
// goes too); the rest is the reader's own, in order.
WindowOptions window_options(int argc, char** argv);

// When the command line asks for the window, runs lucidawn-window from the
// directory of this executable with the same arguments; returns only when
// the window is not asked for. A missing lucidawn-window is reported on
// standard error with exit code 1.
void window_hand_over_if_asked(int argc, char** argv);
