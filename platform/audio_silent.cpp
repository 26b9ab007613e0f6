// The silent audio output of the headless frontend: it opens like a sound
// card, so that every device the kit can name works, and never asks the mixer
// for sound, so that runs stay quiet and in virtual time.
#include "platform/audio_out.h"

AudioOut audio_out;

bool audio_open(AudioDriver, int rate_hz, int bits, int channels) {
    audio_shutdown();
    audio_out.driver_started = true;
    audio_out.device = 1;
    audio_out.rate_hz = rate_hz;
    audio_out.bits = bits;
    audio_out.channels = channels;
    return true;
}

void audio_lock() {}

void audio_unlock() {}

void audio_shutdown() {
    audio_out = AudioOut{};
}

void audio_reset() {
    audio_shutdown();
}
