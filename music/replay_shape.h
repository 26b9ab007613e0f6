// How a tune sounds: the character of the sound card the "MIDAS" variable
// names, within which its mixing rate and output mode choose, and the
// reader's own replay choices over both.
#pragma once

#include "music/midas_options.h"
#include "music/module_player.h"
#include "platform/reader_options.h"

// What a card of the time could play, and how its samples were interpolated.
struct SoundCard {
    const char* name;
    int max_rate_hz;
    int max_bits;
    int max_channels;
    int filter_taps;
};

// The card device names, or null for none (detect, no sound).
const SoundCard* sound_card(int device);

// Mixing rates the player takes; others are brought to the nearer end.
constexpr int MIN_MIXING_RATE_HZ = 8000;
constexpr int MAX_MIXING_RATE_HZ = 48000;

// The shape the tune is mixed in. With no card named: the mixing rate and
// output mode as set, linear interpolation. With a card: the same, lowered
// to what the card could play, and the card's interpolation. The reader's
// --resampler and --stereo-separation replace the interpolation and the
// separation either way.
ReplayShape replay_shape(const SoundSettings& settings, const ReaderOptions& options);

// The Gravis Ultrasound mixed its voices itself, at a rate that falls as they
// grow in number: 44100 Hz up to 14 voices, 617400 Hz over the voices above.
constexpr int GUS_MIN_VOICES = 14;
constexpr int GUS_VOICE_CLOCK_HZ = 617400;
int gus_mixing_rate_hz(int voices);

// The shape for a tune of channels channels on the card device names: the
// Gravis Ultrasound's rate lowered for the voices it needs; otherwise shape.
ReplayShape shape_for_tune(const ReplayShape& shape, int device, int channels);
