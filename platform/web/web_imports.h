// What the page's script supplies to the web frontend (platform/web/library.js).
// web_wait, web_fetch_file, web_exit and web_tune_load suspend the program
// (Asyncify) until the browser's event loop calls it back.
#pragma once

#include <cstddef>
#include <cstdint>

// Returned by web_take_key: no key waiting, or a key's kind in the upper bits.
constexpr int WEB_NO_KEY = -1;
constexpr int WEB_KEY_EXTENDED = 0x10000;  // a scan code: arrows, F-keys, ...
constexpr int WEB_KEY_CHARACTER = 0x20000; // a typed character's Unicode code point
constexpr int WEB_KEY_BYTE = 0x30000;      // a control byte: Enter, Esc, Tab, Backspace
constexpr int WEB_KEY_KIND_MASK = 0x30000;
constexpr int WEB_KEY_VALUE_MASK = 0xFFFF;

extern "C" {
// Returns when a key arrives or after timeout_ms (negative: no time limit);
// for_key tells a wait for a key from a pause.
void web_wait(double timeout_ms, int for_key);
int web_take_key();
int web_blink_enabled();
// A frame for the canvas; characters_lit is the blink phase it shows.
void web_draw(const uint8_t* rgb, int width_px, int height_px, int palette_changed,
              int characters_lit);
void web_screen_text(const char* utf8, size_t byte_count);
// The reader's place in the notation of platform/place.h ("" before the main
// menu), each time it changes; the way's notice about a place that does not exist.
void web_place(const char* utf8, size_t byte_count);
void web_notice(const char* utf8, size_t byte_count);
// A place the page's address asks for while the program runs (Back, Forward,
// an edited fragment): its length, copied into buffer; 0 when none waits.
int web_take_goto(char* buffer, int capacity);
// Shows text the program writes to standard output under the screen.
void web_write_stdout(const char* utf8, size_t byte_count);
// Returns once the file of that name is in the current directory
// (fetched by the page, which may wait for the network and for the reader's
// retry), or at once for a name the site does not hold.
void web_fetch_file(const char* name, size_t byte_count);
// Tells the page the program has ended, and never returns.
void web_exit(int code);

// Sound: the page's WebAudio context and libopenmpt in an AudioWorklet.
int web_audio_open(int rate_hz, int channels);
void web_audio_close();
// Hands the module to the replayer; 1 when it could read it.
int web_tune_load(const uint8_t* data, size_t byte_count);
// Starts the loaded tune: 8 or 16 bits, libopenmpt's interpolation filter
// length, its Amiga resampler (0 or 1) and stereo separation in percent.
void web_tune_start(int bits, int filter_taps, int amiga, int stereo_separation_percent);
void web_tune_stop();
// Plays ms of the tune into nothing (the way to a place took that long).
void web_tune_skip(uint32_t ms);
}
