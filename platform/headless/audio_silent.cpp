// The silent audio output of the headless frontend: it opens like a sound
// card, so that every device the kit can name works, and never asks the mixer
// for sound, so that runs stay quiet and in virtual time.
#include "platform/audio_out.h"

bool audio_open(AudioDriver, int rate_hz, int bits, int channels) {
    audio_shutdown();
    audio_out_opened(1, rate_hz, bits, channels);
    return true;
}

void audio_lock() {}

void audio_unlock() {}

// The silent output's mixer never runs: nothing stands ahead or behind.
void audio_skip(uint32_t) {}

void audio_shutdown() {
    audio_out = AudioOut{};
}
