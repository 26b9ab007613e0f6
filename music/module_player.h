// The module player: the one place that talks to libopenmpt. Loads a MOD or
// S3M from memory and mixes it into sample buffers for the audio output.
#pragma once

#include <cstddef>
#include <cstdint>

// libopenmpt's interpolation filter lengths (taps).
constexpr int FILTER_NONE = 1;
constexpr int FILTER_LINEAR = 2;
constexpr int FILTER_CUBIC = 4;
constexpr int FILTER_SINC = 8;
// libopenmpt's own stereo separation: the tune's panning as written.
constexpr int DEFAULT_STEREO_SEPARATION_PERCENT = 100;

// How the tune is mixed: the samples' rate, bits and channels, and the
// mixer's interpolation and stereo separation (replay_shape.h chooses them).
struct ReplayShape {
    int rate_hz = 44100;
    int bits = 16;    // 8: every sample cut to 8 bits, as an 8-bit card plays it
    int channels = 2; // 1: mono
    int filter_taps = FILTER_LINEAR;
    bool amiga = false; // the Amiga resampler for MOD tunes, over filter_taps
    int stereo_separation_percent = DEFAULT_STEREO_SEPARATION_PERCENT;
};

struct ModulePlayer {
    void* module = nullptr; // the library's module, while one is loaded
    bool started = false;   // mixing; false gives silence
    int rate_hz = 0;
    int bits = 0;
    int channels = 0;
    int bytes_per_frame = 0;
    ReplayShape shape; // as started
};

extern ModulePlayer module_player;

// Loads a module (the player keeps what it needs). False when it cannot read it.
bool player_load(const uint8_t* data, size_t byte_count);
// Starts the loaded module from its beginning in shape: rate_hz (8000-48000),
// 8 or 16 bits, 1 or 2 channels. The song loops forever.
bool player_start(const ReplayShape& shape);
// The next byte_count bytes of sound (signed samples, channels interleaved);
// silence when nothing plays.
void player_mix(uint8_t* out, size_t byte_count);
// Ends playing and frees the module; nothing happens when none is loaded.
void player_unload();

// Shared by the native and the browser player (player_format.cpp).
// True for the shapes the player mixes: 8 or 16 bits, 1 or 2 channels, a
// filter of 1, 2, 4 or 8 taps, a stereo separation of 0-200 %.
bool player_shape_supported(const ReplayShape& shape);
// Records the shape and marks the player started.
void player_mark_started(const ReplayShape& shape);
