// An audio output that cannot be opened, for tests of a machine without a
// usable sound device: linked in place of the silent or SDL output.
#include "platform/audio_out.h"

bool audio_open(AudioDriver, int, int, int) {
    audio_out = AudioOut{};
    return false;
}

void audio_lock() {}

void audio_unlock() {}

void audio_skip(uint32_t) {}

void audio_shutdown() {
    audio_out = AudioOut{};
}
