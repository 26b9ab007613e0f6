// What the native and the browser module player share: the player's record
// and the sample formats it takes.
#include "music/module_player.h"

ModulePlayer module_player;

bool player_format_supported(int bits, int channels) {
    return (bits == 8 || bits == 16) && (channels == 1 || channels == 2);
}

void player_mark_started(int rate_hz, int bits, int channels) {
    module_player.rate_hz = rate_hz;
    module_player.bits = bits;
    module_player.channels = channels;
    module_player.bytes_per_frame = bits / 8 * channels;
    module_player.started = true;
}
