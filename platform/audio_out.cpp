// What every audio output shares: the record of what it has open.
#include "platform/audio_out.h"

AudioOut audio_out;

void audio_out_opened(uint32_t device, int rate_hz, int bits, int channels) {
    audio_out.driver_started = true;
    audio_out.device = device;
    audio_out.rate_hz = rate_hz;
    audio_out.bits = bits;
    audio_out.channels = channels;
    audio_out.device_rate_hz = rate_hz;
}

// Every output's audio_shutdown leaves the record empty.
void audio_reset() {
    audio_shutdown();
}
