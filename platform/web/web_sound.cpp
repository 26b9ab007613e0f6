// Sound in the browser: the page's WebAudio stands where SDL's output stands
// natively (the replayer beside it is web_module_player.cpp). The sound
// kit above is unchanged.
#include "platform/audio_out.h"
#include "platform/web/web_imports.h"

bool audio_open(AudioDriver driver, int rate_hz, int bits, int channels) {
    audio_shutdown();
    // The page has one output; there is no second one to fall back to.
    if (driver != AudioDriver::HOST) return false;
    if (web_audio_open(rate_hz, channels) == 0) return false;
    audio_out_opened(1, rate_hz, bits, channels);
    return true;
}

// The worklet takes the module and the commands as messages: nothing is shared.
void audio_lock() {}
void audio_unlock() {}

// The tune's replayer is the worklet's: it skips on its own thread.
void audio_skip(uint32_t ms) {
    if (audio_out.device != 0) web_tune_skip(ms);
}

void audio_shutdown() {
    if (audio_out.device != 0) web_audio_close();
    audio_out = AudioOut{};
}
