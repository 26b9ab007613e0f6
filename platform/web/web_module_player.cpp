// The module player in the browser: libopenmpt, compiled to WebAssembly inside
// an AudioWorklet (chiptune3), replays the tune on the page's audio thread,
// the same engine as the native editions; this side only hands it the module
// and the commands, as messages (nothing is shared).
#include "music/module_player.h"
#include "platform/audio_out.h"
#include "platform/web/web_imports.h"

#include <cstring>

namespace {

// The player's module lives in the worklet; this marks that one is loaded.
int tune_in_worklet;

} // namespace

bool player_load(const uint8_t* data, size_t byte_count) {
    player_unload();
    // With no output (the silent device) there is no replayer to read it: the
    // tune is taken as it is and never heard.
    if (audio_out.device != 0 && web_tune_load(data, byte_count) == 0) return false;
    module_player.module = &tune_in_worklet;
    return true;
}

bool player_start(const ReplayShape& shape) {
    if (module_player.module == nullptr || !player_shape_supported(shape)) return false;
    // The rate and the channel count are the page's context's and the
    // replayer's (audio_open); the replayer cuts its samples to 8 bits itself.
    web_tune_start(shape.bits, shape.filter_taps, shape.amiga ? 1 : 0,
                   shape.stereo_separation_percent);
    player_mark_started(shape);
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
