// What a frontend supplies to the emulated PC. Exactly one frontend is linked
// into each executable: the terminal one into lucidawn, the headless one into
// lucidawn-headless and the tests.
#pragma once

#include "platform/place.h"

#include <cstdint>
#include <string_view>

// Shows the screen as it stands (called whenever the program waits, and for
// every full-screen copy).
void frontend_present();
// Blocks until the key buffer holds a byte. May end the run instead.
void frontend_wait_for_key();
// Takes keys that have already arrived, without waiting.
void frontend_poll_keys();
// Pauses; keys that arrive meanwhile are buffered.
void frontend_pause_ms(uint32_t ms);
uint64_t frontend_now_ms();
void frontend_beep();
void frontend_trace(std::string_view event);
void frontend_write_stdout(std::string_view text);
// One line for the reader about the way to a place (a place that does not
// exist, and the nearest one taken instead), without a line end.
void frontend_notice(std::string_view text);
// Called before a data file of the current directory is opened: the browser
// fetches the files over the network and waits here for the one
// named; the other editions have them on disk already.
void frontend_fetch_file(const char* name);
// Gives the host back (terminal modes, audio, dumps) and ends the process.
[[noreturn]] void frontend_exit(int code);
// The frontend's own record at its start values, with what it holds (files,
// descriptors) let go; the host's terminal is given back if it was taken.
void frontend_reset();

// Supplied by the program, above the platform:
// the program itself, run by each frontend's main();
int lucidawn_main(int argc, char** argv);
// every record of global state, the frontend's and the emulated PC's included,
// at its start value: a machine just powered on, nothing loaded or open (the
// headless runs, the tests, the fuzz targets and the benchmarks start here);
void lucidawn_reset();
// and its console's text window (screen coordinates from 1) and attribute,
// which the headless dump shows beside the machine's own state.
struct ConsoleView {
    int left = 1;
    int top = 1;
    int right = 80;
    int bottom = 25;
    uint8_t text_attr = 0;
};
ConsoleView lucidawn_console_view();
// And where the reader stands, for the way to a place and for the editions
// that name it (the page's address).
PlaceView lucidawn_place_view();
