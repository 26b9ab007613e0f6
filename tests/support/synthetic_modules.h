// Small tracker modules made in memory for the music tests and benchmarks.
#pragma once

#include <string>
#include <string_view>

// A MOD with tag at offset 1080: one pattern of channels channels, a
// square-wave sample, and a note on every channel every fourth row.
std::string make_mod(std::string_view tag, int channels);
// An S3M of two channels with one square-wave sample and the same notes.
std::string make_s3m();

// A MOD of channels channels (4, or 10-32) holding one note of a looped
// sample on the first channel (panned left) for its one pattern: loop holds
// signed 8-bit sample points, an even number of them; period is the Amiga
// period (428: C-2, the loop stepped through about 8287 points a second).
std::string make_tone_mod(std::string_view loop, int period, int channels = 4);
// One period of a sine in points sample points of amplitude (1-127).
std::string sine_loop(int points, int amplitude);
