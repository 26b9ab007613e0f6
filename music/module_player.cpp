#include "music/module_player.h"

#include "platform/audio_out.h"

#include <algorithm>
#include <cstring>
#include <libopenmpt/libopenmpt.h>

namespace {

// Frames mixed per library call: a small buffer on the audio thread's stack.
constexpr size_t CHUNK_FRAMES = 512;

openmpt_module* player_module() {
    return static_cast<openmpt_module*>(module_player.module);
}

// Mixes up to frames frames of 16-bit samples; fewer only if the song ends.
size_t mix_16bit(int16_t* out, size_t frames) {
    int32_t rate = module_player.rate_hz;
    if (module_player.channels == 1)
        return openmpt_module_read_mono(player_module(), rate, frames, out);
    return openmpt_module_read_interleaved_stereo(player_module(), rate, frames, out);
}

} // namespace

bool player_load(const uint8_t* data, size_t byte_count) {
    player_unload();
    // The library's messages would land on the terminal's screen: none are wanted.
    openmpt_module* module = openmpt_module_create_from_memory2(
        data, byte_count, openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr,
        nullptr, nullptr, nullptr);
    if (module == nullptr) return false;
    module_player.module = module;
    return true;
}

bool player_start(const ReplayShape& shape) {
    if (module_player.module == nullptr || !player_shape_supported(shape)) return false;
    openmpt_module* module = player_module();
    // -1: at the song's end the player starts it again, for ever. The Amiga
    // resampler (the library's model of the Amiga's sound chip) replaces the
    // interpolation filter.
    if (openmpt_module_set_repeat_count(module, -1) == 0 ||
        openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                        shape.filter_taps) == 0 ||
        openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT,
                                        shape.stereo_separation_percent) == 0 ||
        openmpt_module_ctl_set_boolean(module, "render.resampler.emulate_amiga",
                                       shape.amiga ? 1 : 0) == 0) {
        return false;
    }
    openmpt_module_set_position_order_row(module, 0, 0);
    player_mark_started(shape);
    return true;
}

void player_mix(uint8_t* out, size_t byte_count) {
    size_t done = 0;
    if (module_player.started) {
        size_t frame_bytes = static_cast<size_t>(module_player.bytes_per_frame);
        size_t channels = static_cast<size_t>(module_player.channels);
        int16_t chunk[CHUNK_FRAMES * 2];
        while (byte_count - done >= frame_bytes) {
            size_t frames = std::min(CHUNK_FRAMES, (byte_count - done) / frame_bytes);
            size_t mixed = mix_16bit(chunk, frames);
            if (mixed == 0) break;
            size_t samples = mixed * channels;
            if (module_player.bits == 16) {
                std::memcpy(out + done, chunk, samples * 2);
            } else {
                // The top 8 bits, as an 8-bit card's mixer kept them.
                for (size_t i = 0; i < samples; i++)
                    out[done + i] = static_cast<uint8_t>(chunk[i] >> 8);
            }
            done += mixed * frame_bytes;
        }
    }
    std::memset(out + done, 0, byte_count - done);
}

void player_unload() {
    if (module_player.module == nullptr) return;
    openmpt_module_destroy(player_module());
    module_player = ModulePlayer{};
}

void audio_render(uint8_t* out, int byte_count) {
    player_mix(out, static_cast<size_t>(byte_count));
}
