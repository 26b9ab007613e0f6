// The sound cards' character, measured in what SDL's disk driver records: the
// host's 16-bit stereo at the device's rate, after the card's samples were
// converted to it.
#include "music/module_player.h"
#include "music/sound_kit.h"
#include "platform/audio_out.h"
#include "platform/reader_options.h"
#include "tests/sdl_audio/disk_audio_run.h"
#include "tests/support/music_run.h"
#include "tests/support/synthetic_modules.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// A 16-point sine loop at C-2: a 518 Hz tone whose loop is stepped through
// 8287 times a second. Taking the nearest point leaves a staircase with
// images of the tone around multiples of 8287 Hz; linear interpolation
// removes most of them.
constexpr int LOOP_POINTS = 16;
constexpr int PERIOD_C2 = 428;
constexpr double STEP_RATE_HZ = 3546895.0 / PERIOD_C2;
constexpr double TONE_HZ = STEP_RATE_HZ / LOOP_POINTS;
// Frames analysed: a fifth of a second from well inside the recording.
constexpr size_t WINDOW_FRAMES = 8192;

struct Recording {
    int card_rate_hz = 0; // what the mixer was asked for
    int rate_hz = 0;      // the device's
    std::vector<int16_t> left, right;
};

class PeriodSoundTest : public DiskAudioRunTest {
  protected:
    void SetUp() override {
        DiskAudioRunTest::SetUp();
        write_file(dir + "/tone.mod", make_tone_mod(sine_loop(LOOP_POINTS, 100), PERIOD_C2));
    }
    // Plays the tone through the kit with midas as "MIDAS" and options on the
    // command line, and reads back what the device was given.
    Recording record(const char* midas, const ReaderOptions& options) {
        setenv("MIDAS", midas, 1);
        start("");
        reader_options = options;
        sound_set_defaults();
        sound_read_environment();
        sound_init();
        EXPECT_EQ(sound_kit.output, SoundOutput::HOST);
        sound_play_tune("tone.mod", 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Recording recording;
        recording.card_rate_hz = audio_out.rate_hz;
        recording.rate_hz = audio_out.device_rate_hz;
        sound_close();
        std::string raw = read_file(raw_path);
        for (size_t at = 0; at + 4 <= raw.size(); at += 4) {
            int16_t l, r;
            std::memcpy(&l, raw.data() + at, 2);
            std::memcpy(&r, raw.data() + at + 2, 2);
            recording.left.push_back(l);
            recording.right.push_back(r);
        }
        return recording;
    }
};

// The last WINDOW_FRAMES frames of one channel, where the tone sounds steadily.
std::vector<double> window_of(const std::vector<int16_t>& samples) {
    EXPECT_GE(samples.size(), WINDOW_FRAMES + 4096) << "too little was played";
    std::vector<double> w(WINDOW_FRAMES, 0.0);
    if (samples.size() < WINDOW_FRAMES) return w;
    size_t from = samples.size() - WINDOW_FRAMES;
    for (size_t i = 0; i < WINDOW_FRAMES; i++) {
        double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / WINDOW_FRAMES);
        w[i] = hann * samples[from + i];
    }
    return w;
}

// Power in each frequency bin from 0 to half the rate (a plain FFT).
std::vector<double> spectrum(std::vector<double> samples) {
    size_t n = samples.size();
    std::vector<std::complex<double>> a(samples.begin(), samples.end());
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; k++, w *= step) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; k++)
        power[k] = std::norm(a[k]);
    return power;
}

size_t bin_of(double hz, int rate_hz) {
    return static_cast<size_t>(std::lround(hz * WINDOW_FRAMES / rate_hz));
}

// The strongest power within a few bins of hz.
double tone_power(const std::vector<double>& power, double hz, int rate_hz) {
    size_t centre = bin_of(hz, rate_hz);
    double best = 0;
    for (size_t k = centre - 3; k <= centre + 3 && k < power.size(); k++)
        best = std::max(best, power[k]);
    return best;
}

// Share of the power above hz.
double share_above(const std::vector<double>& power, double hz, int rate_hz) {
    double above = 0, total = 0;
    for (size_t k = 1; k < power.size(); k++) {
        total += power[k];
        if (k > bin_of(hz, rate_hz)) above += power[k];
    }
    return total == 0 ? 0 : above / total;
}

// The first images of the tone, around the loop's step rate, against the
// tone: in decibels.
double image_level_db(const std::vector<double>& power, int rate_hz) {
    double images = tone_power(power, STEP_RATE_HZ - TONE_HZ, rate_hz) +
                    tone_power(power, STEP_RATE_HZ + TONE_HZ, rate_hz);
    return 10 * std::log10(images / tone_power(power, TONE_HZ, rate_hz));
}

size_t distinct_levels(const std::vector<int16_t>& samples) {
    return std::set<int16_t>(samples.begin(), samples.end()).size();
}

bool channels_equal(const Recording& r) {
    return r.left == r.right;
}

// The largest difference between the two sides.
int widest_difference(const Recording& r) {
    int widest = 0;
    for (size_t i = 0; i < r.left.size(); i++)
        widest = std::max(widest, std::abs(r.left[i] - r.right[i]));
    return widest;
}

struct CardCase {
    const char* midas;
    int card_rate_hz; // the card's samples' rate
    // The levels the device's samples show: 8 (at most 256), 16 (many more),
    // 0 not told (the nearest of 16 points gives few; a rate conversion many).
    int bits_shown;
    bool mono;
    bool interpolated;
};

// The four cards and no card at all, each at its widest, and cards asked for
// less. The device runs at CD rate or above, so a card's lower rate shows as
// silence above its Nyquist frequency, and its 8 bits only where no rate
// conversion came between (the Sound Blaster's are checked at the mixer).
const CardCase CARD_CASES[] = {
    {"", 44100, 16, false, true},        {"-s1", 44100, 16, false, true},
    {"-s2", 44100, 0, false, false},     {"-s3 -m48000", 48000, 0, false, false},
    {"-s4", 22050, 0, true, false},      {"-s1 -o8m", 44100, 8, true, true},
    {"-s2 -o8", 44100, 8, false, false}, {"-s4 -o1s -m44100", 22050, 0, true, false},
};

TEST_F(PeriodSoundTest, EachCardShapesWhatTheDeviceReceives) {
    for (const CardCase& c : CARD_CASES) {
        SCOPED_TRACE(std::string("MIDAS=") + c.midas);
        Recording r = record(c.midas, ReaderOptions{});
        EXPECT_EQ(r.card_rate_hz, c.card_rate_hz);
        std::vector<double> power = spectrum(window_of(r.left));
        EXPECT_EQ(channels_equal(r), c.mono);
        if (c.bits_shown == 8) {
            EXPECT_LE(distinct_levels(r.left), 256u);
        } else if (c.bits_shown == 16) {
            EXPECT_GT(distinct_levels(r.left), 256u);
        }
        if (c.card_rate_hz < r.rate_hz) {
            EXPECT_LT(share_above(power, c.card_rate_hz / 2 * 1.08, r.rate_hz), 1e-6);
        }
        double images_db = image_level_db(power, r.rate_hz);
        if (c.interpolated) {
            EXPECT_LT(images_db, -40) << "images of the tone left by interpolation";
        } else {
            EXPECT_GT(images_db, -32) << "no images of the tone: it was interpolated";
        }
    }
}

TEST_F(PeriodSoundTest, WithoutACardImagesAboveTheSoundBlastersBandRemain) {
    // The measure above tells a 22 kHz card from a 44 kHz one: the nearest
    // point at 44.1 kHz leaves images above 11 kHz.
    Recording r = record("-s2", ReaderOptions{});
    EXPECT_EQ(r.rate_hz, 44100);
    EXPECT_GT(share_above(spectrum(window_of(r.left)), 22050 / 2 * 1.08, r.rate_hz), 1e-4);
}

TEST_F(PeriodSoundTest, TheUltrasoundsRateFallsWithTheTunesVoices) {
    // Sixteen channels: 617400 Hz / 16, and nothing above its Nyquist frequency.
    write_file(dir + "/tone.mod", make_tone_mod(sine_loop(LOOP_POINTS, 100), PERIOD_C2, 16));
    Recording r = record("-s1", ReaderOptions{});
    EXPECT_EQ(r.card_rate_hz, 38587);
    EXPECT_EQ(r.rate_hz, 44100);
    EXPECT_LT(share_above(spectrum(window_of(r.left)), 38587 / 2 * 1.08, r.rate_hz), 1e-6);
    EXPECT_LT(image_level_db(spectrum(window_of(r.left)), r.rate_hz), -40);
}

TEST_F(PeriodSoundTest, TheReplayOptionsOverrideTheCard) {
    ReaderOptions linear;
    linear.resampler = Resampler::LINEAR;
    Recording sb_linear = record("-s4", linear);
    EXPECT_LT(image_level_db(spectrum(window_of(sb_linear.left)), sb_linear.rate_hz), -40);
    EXPECT_TRUE(channels_equal(sb_linear));

    ReaderOptions nearest;
    nearest.resampler = Resampler::NONE;
    Recording gus_none = record("-s1", nearest);
    EXPECT_GT(image_level_db(spectrum(window_of(gus_none.left)), gus_none.rate_hz), -32);

    // The tone is on the first channel, panned hard left: at no separation
    // both sides carry it alike (but for the mixer's rounding).
    Recording gus = record("-s1", ReaderOptions{});
    EXPECT_GT(widest_difference(gus), 5000);
    ReaderOptions together;
    together.stereo_separation_percent = 0;
    Recording gus_together = record("-s1", together);
    EXPECT_LE(widest_difference(gus_together), 2);
    EXPECT_GT(distinct_levels(gus_together.left), 256u);
}

} // namespace
