// The host's audio output (SDL2), standing where the sound card and its timer
// interrupt stood: once open, SDL's audio thread asks the mixer for sound
// through audio_render, with no further call from the program.
#pragma once

#include <cstdint>

struct AudioOut {
    bool host_output_disabled = false; // headless runs: the host's audio is never opened
    bool driver_started = false;       // an SDL audio driver is initialised
    uint32_t device = 0;               // the open SDL device, 0 when none
    int rate_hz = 0;
    int bits = 0;
    int channels = 0;
};

extern AudioOut audio_out;

enum class AudioDriver : uint8_t {
    HOST,  // SDL's default choice, or the one SDL_AUDIODRIVER names
    DUMMY, // plays into nothing, in real time
};

// Opens the output and starts it, the callback pulling sound from
// audio_render. False (quietly) when the driver or the device cannot be opened.
bool audio_open(AudioDriver driver, int rate_hz, int bits, int channels);
// Keeps the audio thread out while the main thread changes what it mixes.
void audio_lock();
void audio_unlock();
// Stops the output and releases the device and the driver. Safe to call twice,
// with nothing open, and from a frontend's exit path.
void audio_shutdown();
// Closes everything and starts afresh; host_output false keeps the host's
// audio closed from now on (headless runs).
void audio_reset(bool host_output);

// Supplied by the mixer: the next byte_count bytes of sound. Runs on the audio
// thread, with the device locked.
void audio_render(uint8_t* out, int byte_count);
