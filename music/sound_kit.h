// The sound kit: the six operations the program calls to play a tune in the
// background. Failures never come back to the caller: the kit reports them on
// a fresh text screen and ends the program (exit code 0).
#pragma once

#include "music/midas_options.h"
#include "music/module_player.h"

#include <cstdint>

struct TuneHandle {
    int id = 0; // 0: no tune
};

enum class SoundOutput : uint8_t {
    NONE,   // the kit is not started
    HOST,   // the host's audio output
    DUMMY,  // SDL's dummy output: played in real time into nothing
    SILENT, // the silent device: nothing is mixed
};

struct SoundKit {
    SoundSettings settings;
    bool started = false;
    SoundOutput output = SoundOutput::NONE;
    ReplayShape shape; // how the tune is mixed, chosen by sound_init
    TuneHandle tune;   // the loaded tune, if any
    int tunes_played = 0;
};

extern SoundKit sound_kit;

// Larger tune files are refused rather than read whole into memory.
constexpr long MAX_TUNE_FILE_BYTES = 64L * 1024 * 1024;

void sound_set_defaults();
// Applies the environment variable "MIDAS".
void sound_read_environment();
// Chooses and starts the device: a named one, or with none named the host's
// output, else the silent device.
void sound_init();
// Identifies, loads and starts the tune file name (current directory);
// extra_channels is room for sound effects, which this program never plays.
TuneHandle sound_play_tune(const char* name, int extra_channels);
void sound_stop_tune(TuneHandle tune);
// Releases the device and the tune; harmless when nothing is started.
void sound_close();

// "MIDAS Error: " and the message on a fresh text screen, the kit closed, exit 0.
[[noreturn]] void sound_fail(const char* message);
