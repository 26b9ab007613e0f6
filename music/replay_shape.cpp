#include "music/replay_shape.h"

#include <algorithm>

namespace {

// The cards as this sound kit drove them. The Gravis Ultrasound mixed its
// voices itself, interpolating linearly between sample points; on the others
// the kit mixed in software and took the nearest sample point. The Sound
// Blaster is taken as the 8-bit mono card most readers had.
constexpr SoundCard CARDS[] = {
    {"Gravis Ultrasound", 44100, 16, 2, FILTER_LINEAR},
    {"Pro Audio Spectrum 16", 44100, 16, 2, FILTER_NONE},
    {"Windows Sound System", 48000, 16, 2, FILTER_NONE},
    {"Sound Blaster", 22050, 8, 1, FILTER_NONE},
};

int filter_taps_of(Resampler resampler, int card_taps) {
    switch (resampler) {
        case Resampler::NONE: return FILTER_NONE;
        case Resampler::LINEAR: return FILTER_LINEAR;
        case Resampler::CUBIC: return FILTER_CUBIC;
        case Resampler::SINC: return FILTER_SINC;
        case Resampler::AMIGA:
        case Resampler::UNSET: break;
    }
    return card_taps;
}

} // namespace

const SoundCard* sound_card(int device) {
    if (device < SOUND_DEVICE_GRAVIS_ULTRASOUND || device > SOUND_DEVICE_SOUND_BLASTER)
        return nullptr;
    return &CARDS[device - SOUND_DEVICE_GRAVIS_ULTRASOUND];
}

ReplayShape replay_shape(const SoundSettings& settings, const ReaderOptions& options) {
    ReplayShape shape;
    shape.rate_hz = std::clamp(settings.mixing_rate_hz, MIN_MIXING_RATE_HZ, MAX_MIXING_RATE_HZ);
    shape.bits = settings.output_bits != 0 ? settings.output_bits : 16;
    shape.channels = settings.output_channels != 0 ? settings.output_channels : 2;
    shape.filter_taps = FILTER_LINEAR;
    if (const SoundCard* card = sound_card(settings.device)) {
        shape.rate_hz = std::min(shape.rate_hz, card->max_rate_hz);
        shape.bits = std::min(shape.bits, card->max_bits);
        shape.channels = std::min(shape.channels, card->max_channels);
        shape.filter_taps = card->filter_taps;
    }
    shape.filter_taps = filter_taps_of(options.resampler, shape.filter_taps);
    shape.amiga = options.resampler == Resampler::AMIGA;
    if (options.stereo_separation_percent != STEREO_SEPARATION_UNSET)
        shape.stereo_separation_percent = options.stereo_separation_percent;
    return shape;
}

int gus_mixing_rate_hz(int voices) {
    return GUS_VOICE_CLOCK_HZ / std::max(voices, GUS_MIN_VOICES);
}

ReplayShape shape_for_tune(const ReplayShape& shape, int device, int channels) {
    ReplayShape tuned = shape;
    if (device == SOUND_DEVICE_GRAVIS_ULTRASOUND)
        tuned.rate_hz = std::min(shape.rate_hz, gus_mixing_rate_hz(channels));
    return tuned;
}
