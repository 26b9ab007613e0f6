// The audio output, standing where the sound card and its timer interrupt
// stood: once open, the output asks the mixer for sound through audio_render,
// with no further call from the program. Each executable links one output:
// SDL's (audio_sdl.cpp: its audio thread calls audio_render) into the terminal
// frontend, the silent one (audio_silent.cpp: opens, plays nothing) into the
// headless frontend; tests of a machine with no usable device link a stand-in
// that never opens. The record of what is open (audio_out) and the steps
// every output shares are in audio_out.cpp, part of the core.
#pragma once

#include <cstdint>

struct AudioOut {
    bool driver_started = false; // the output's driver is initialised
    uint32_t device = 0;         // the open SDL device, 0 when none
    int rate_hz = 0;             // the format the mixer is asked for: the sound card's
    int bits = 0;
    int channels = 0;
    int device_rate_hz = 0; // the host device's rate, where the output converts to it
};

extern AudioOut audio_out;

enum class AudioDriver : uint8_t {
    HOST,  // the output's own choice (SDL: its default, or the one SDL_AUDIODRIVER names)
    DUMMY, // plays into nothing, in real time
};

// Opens the output and starts it, the callback pulling sound from
// audio_render in this format (rate_hz, 8 or 16 bits, 1 or 2 channels); the
// output converts it to whatever the host's device takes. False (quietly) when the driver or the
// device cannot be opened.
bool audio_open(AudioDriver driver, int rate_hz, int bits, int channels);
// Keeps the audio thread out while the main thread changes what it mixes.
void audio_lock();
void audio_unlock();
// Plays ms of sound into nothing, at once: the time a way to a place spent on
// the virtual clock while the tune played, so that the tune stands where it
// would after those pauses in real time. Nothing when no sound is open.
void audio_skip(uint32_t ms);
// Stops the output and releases the device and the driver. Safe to call twice,
// with nothing open, and from a frontend's exit path.
void audio_shutdown();
// Closes everything and starts afresh (one for every output, in audio_out.cpp).
void audio_reset();
// For the outputs (audio_out.cpp): records the driver started and the device
// open with this format.
void audio_out_opened(uint32_t device, int rate_hz, int bits, int channels);

// Supplied by the mixer: the next byte_count bytes of sound. Runs on the audio
// thread, with the device locked.
void audio_render(uint8_t* out, int byte_count);
