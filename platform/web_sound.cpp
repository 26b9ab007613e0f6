// Sound in the browser: the page's WebAudio stands where SDL's output stands
// natively, and libopenmpt, compiled to WebAssembly inside an AudioWorklet
// (chiptune3), replays the tune: the same engine as the native editions, on
// the page's audio thread. The sound kit above is unchanged.
#include "music/module_player.h"
#include "platform/audio_out.h"
#include "platform/web_imports.h"

#include <cstring>

AudioOut audio_out;
ModulePlayer module_player;

namespace {

// The player's module lives in the worklet; this marks that one is loaded.
int tune_in_worklet;

} // namespace

bool audio_open(AudioDriver driver, int rate_hz, int bits, int channels) {
    audio_shutdown();
    // The page has one output; there is no second one to fall back to.
    if (audio_out.host_output_disabled || driver != AudioDriver::HOST) return false;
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

void audio_reset(bool host_output) {
    audio_shutdown();
    audio_out = AudioOut{};
    audio_out.host_output_disabled = !host_output;
}

bool player_load(const uint8_t* data, size_t byte_count) {
    player_unload();
    // With no output (the silent device) there is no replayer to read it: the
    // tune is taken as it is and never heard.
    if (audio_out.device != 0 && web_tune_load(data, byte_count) == 0) return false;
    module_player.module = &tune_in_worklet;
    return true;
}

bool player_start(int rate_hz, int bits, int channels) {
    if (module_player.module == nullptr) return false;
    if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2)) return false;
    // The rate and the channel count are the output's (audio_open); 8-bit
    // samples are not made: WebAudio mixes in floating point.
    web_tune_start();
    module_player.rate_hz = rate_hz;
    module_player.bits = bits;
    module_player.channels = channels;
    module_player.bytes_per_frame = bits / 8 * channels;
    module_player.started = true;
    return true;
}

void player_mix(uint8_t* out, size_t byte_count) {
    // The worklet mixes; nothing asks this side for samples.
    std::memset(out, 0, byte_count);
}

void player_unload() {
    if (module_player.module == nullptr) return;
    if (audio_out.device != 0) web_tune_stop();
    module_player = ModulePlayer{};
}
