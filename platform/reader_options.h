// The reader's own choices on the command line of every edition: how the tune
// is replayed (--resampler, --stereo-separation) and the pace at which
// pictures arrive (--baud). The start-up fills the one record; the music and
// the gallery read it as plain data.
#pragma once

#include "platform/start_options.h"

#include <cstdint>
#include <string>
#include <vector>

enum class Resampler : uint8_t {
    UNSET, // the sound card's own, or the modern default
    NONE,
    LINEAR,
    CUBIC,
    SINC,
    AMIGA, // the Amiga's resampler, for MOD tunes
};

constexpr int STEREO_SEPARATION_UNSET = -1;
constexpr int MAX_STEREO_SEPARATION_PERCENT = 200;
// Line rates a picture may arrive at: a 300-baud acoustic coupler to a 115200
// serial port.
constexpr int MIN_BAUD = 300;
constexpr int MAX_BAUD = 115200;
// Bits on the line for every byte: a start bit, eight data bits, a stop bit.
constexpr int LINE_BITS_PER_BYTE = 10;

struct ReaderOptions {
    Resampler resampler = Resampler::UNSET;
    int stereo_separation_percent = STEREO_SEPARATION_UNSET; // 0-200 when given
    int baud = 0;                                            // 0: pictures appear at once
};

extern ReaderOptions reader_options;

// Takes the option at args[*i] (with its value, advancing *i past both) when
// it is one of these. BAD_VALUE with *error for a missing or bad value.
StartOptionResult take_reader_option(const std::vector<char*>& args, size_t* i, std::string* error);

// The lines about these options for each executable's usage.
extern const char* const READER_OPTIONS_HELP;
