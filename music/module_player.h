// The module player: the one place that talks to libopenmpt. Loads a MOD or
// S3M from memory and mixes it into sample buffers for the audio output.
#pragma once

#include <cstddef>
#include <cstdint>

struct ModulePlayer {
    void* module = nullptr; // the library's module, while one is loaded
    bool started = false;   // mixing; false gives silence
    int rate_hz = 0;
    int bits = 0;
    int channels = 0;
    int bytes_per_frame = 0;
};

extern ModulePlayer module_player;

// Loads a module (the player keeps what it needs). False when it cannot read it.
bool player_load(const uint8_t* data, size_t byte_count);
// Starts the loaded module from its beginning: rate_hz (8000-48000), 8 or 16
// bits, 1 or 2 channels. The song loops forever.
bool player_start(int rate_hz, int bits, int channels);
// The next byte_count bytes of sound (signed samples, channels interleaved);
// silence when nothing plays.
void player_mix(uint8_t* out, size_t byte_count);
// Ends playing and frees the module; nothing happens when none is loaded.
void player_unload();

// Shared by the native and the browser player (player_format.cpp).
// True for the formats the player mixes: 8 or 16 bits, 1 or 2 channels.
bool player_format_supported(int bits, int channels);
// Records the format and marks the player started.
void player_mark_started(int rate_hz, int bits, int channels);
