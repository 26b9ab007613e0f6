// What the native and the browser module player share: the player's record
// and the shapes it takes.
#include "music/module_player.h"

ModulePlayer module_player;

bool player_shape_supported(const ReplayShape& shape) {
    int taps = shape.filter_taps;
    return (shape.bits == 8 || shape.bits == 16) && (shape.channels == 1 || shape.channels == 2) &&
           (taps == FILTER_NONE || taps == FILTER_LINEAR || taps == FILTER_CUBIC ||
            taps == FILTER_SINC) &&
           shape.stereo_separation_percent >= 0 && shape.stereo_separation_percent <= 200;
}

void player_mark_started(const ReplayShape& shape) {
    module_player.rate_hz = shape.rate_hz;
    module_player.bits = shape.bits;
    module_player.channels = shape.channels;
    module_player.bytes_per_frame = shape.bits / 8 * shape.channels;
    module_player.shape = shape;
    module_player.started = true;
}
