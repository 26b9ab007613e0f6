// The sound kit's settings and the "MIDAS" environment variable that sets them.
#pragma once

#include <cstdint>
#include <string_view>

// Device numbers as the "s" option names them; 0 means detect one.
constexpr int SOUND_DEVICE_DETECT = 0;
constexpr int SOUND_DEVICE_GRAVIS_ULTRASOUND = 1;
constexpr int SOUND_DEVICE_PRO_AUDIO_SPECTRUM = 2;
constexpr int SOUND_DEVICE_WINDOWS_SOUND_SYSTEM = 3;
constexpr int SOUND_DEVICE_SOUND_BLASTER = 4;
constexpr int SOUND_DEVICE_NO_SOUND = 5;

constexpr int DEFAULT_MIXING_RATE_HZ = 44100;
constexpr int SETTING_UNSET = -1;

struct SoundSettings {
    int device = SOUND_DEVICE_DETECT;
    int port = SETTING_UNSET; // the card's I/O port, its interrupt and DMA channel
    int irq = SETTING_UNSET;
    int dma = SETTING_UNSET;
    int mixing_rate_hz = DEFAULT_MIXING_RATE_HZ;
    int output_bits = 0;     // 8 or 16 when forced, 0 when not
    int output_channels = 0; // 1 or 2 when forced, 0 when not
    bool use_ems = true;     // expanded memory, when present
    bool switch_t = false;   // the kit's own switches, of no use on this host
    bool switch_u = false;
    bool switch_v = false;
};

// Applies the options of text (blank-separated "-xVALUE" or "/xVALUE") over
// settings in order. Returns null, or the kit's message for the first bad option.
const char* parse_midas_options(std::string_view text, SoundSettings* settings);
