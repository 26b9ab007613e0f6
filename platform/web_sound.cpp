// Sound in the browser: the page's WebAudio stands where SDL's output stands
// natively (the replayer beside it is music/web_module_player.cpp). The sound
// kit above is unchanged.
#include "platform/audio_out.h"
#include "platform/web_imports.h"

AudioOut audio_out;

bool audio_open(AudioDriver driver, int rate_hz, int bits, int channels) {
    audio_shutdown();
    // The page has one output; there is no second one to fall back to.
    if (driver != AudioDriver::HOST) return false;
    if (web_audio_open(rate_hz, channels) == 0) return false;
    audio_out.driver_started = true;
    audio_out.device = 1;
    audio_out.rate_hz = rate_hz;
    audio_out.bits = bits;
    audio_out.channels = channels;
    return true;
}

// The worklet takes the module and the commands as messages: nothing is shared.
void audio_lock() {}
void audio_unlock() {}

void audio_shutdown() {
    if (audio_out.device != 0) web_audio_close();
    audio_out.device = 0;
    audio_out.driver_started = false;
    audio_out.rate_hz = 0;
    audio_out.bits = 0;
    audio_out.channels = 0;
}

void audio_reset() {
    audio_shutdown();
    audio_out = AudioOut{};
}
