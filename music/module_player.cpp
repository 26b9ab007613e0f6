#include "music/module_player.h"

#include "platform/audio_out.h"

#include <cstring>
#include <xmp.h>

ModulePlayer module_player;

namespace {

xmp_context player_context() {
    return static_cast<xmp_context>(module_player.context);
}

} // namespace

bool player_load(const uint8_t* data, size_t byte_count) {
    player_unload();
    xmp_context context = xmp_create_context();
    if (context == nullptr) return false;
    if (xmp_load_module_from_memory(context, data, static_cast<long>(byte_count)) != 0) {
        xmp_free_context(context);
        return false;
    }
    module_player.context = context;
    return true;
}

bool player_start(int rate_hz, int bits, int channels) {
    if (module_player.context == nullptr) return false;
    int format = (bits == 8 ? XMP_FORMAT_8BIT : 0) | (channels == 1 ? XMP_FORMAT_MONO : 0);
    if (xmp_start_player(player_context(), rate_hz, format) != 0) return false;
    // Only a started player takes this setting.
    xmp_set_player(player_context(), XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
    module_player.bytes_per_frame = (bits == 8 ? 1 : 2) * channels;
    module_player.started = true;
    return true;
}

void player_mix(uint8_t* out, size_t byte_count) {
    // Loop count 0: at the song's end the player starts it again.
    if (!module_player.started ||
        xmp_play_buffer(player_context(), out, static_cast<int>(byte_count), 0) != 0) {
        std::memset(out, 0, byte_count);
    }
}

void player_unload() {
    if (module_player.context == nullptr) return;
    if (module_player.started) xmp_end_player(player_context());
    xmp_release_module(player_context());
    xmp_free_context(player_context());
    module_player = ModulePlayer{};
}

void audio_render(uint8_t* out, int byte_count) {
    player_mix(out, static_cast<size_t>(byte_count));
}
