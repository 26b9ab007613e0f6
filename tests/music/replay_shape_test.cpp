/*
 * Checks how replay_shape combines the MIDAS options with the reader's resampler and stereo
 * separation, and how shape_for_tune lowers the Ultrasound's rate as a tune's channel count grows.
 * Also checks how many channels a module's first bytes name, that the Amiga resampler changes the
 * mixed sound, and that player_start refuses shapes it cannot mix. Each table row parses a MIDAS
 * string into SoundSettings, fills ReaderOptions, and compares all six fields of the ReplayShape
 * that results.
 */
#include "music/midas_options.h"
#include "music/module_format.h"
#include "music/module_player.h"
#include "music/replay_shape.h"
#include "platform/reader_options.h"
#include "tests/support/synthetic_modules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One row: the MIDAS text, the reader's resampler and separation, and the six-field shape expected
// from them.
struct ShapeCase {
    const char* midas;
    Resampler resampler;
    int separation;
    ReplayShape expected;
};

constexpr int UNSET = STEREO_SEPARATION_UNSET;
// KEEP is the separation that every row with an UNSET separation expects, so an unset reader
// option leaves this default in the shape.
constexpr int KEEP = DEFAULT_STEREO_SEPARATION_PERCENT;

TEST(ReplayShapeTest, TheCardAndTheOptionsChooseTheShape) {
    const ShapeCase cases[] = {
        // No card: today's mixing, as "MIDAS" sets it.
        {"", Resampler::UNSET, UNSET, {44100, 16, 2, FILTER_LINEAR, false, KEEP}},
        {"-m22050 -o8m", Resampler::UNSET, UNSET, {22050, 8, 1, FILTER_LINEAR, false, KEEP}},
        {"-m96000", Resampler::UNSET, UNSET, {48000, 16, 2, FILTER_LINEAR, false, KEEP}},
        {"-s5", Resampler::UNSET, UNSET, {44100, 16, 2, FILTER_LINEAR, false, KEEP}},
        // Each card at its widest, whatever is asked above it.
        {"-s1 -m48000", Resampler::UNSET, UNSET, {44100, 16, 2, FILTER_LINEAR, false, KEEP}},
        {"-s2 -m48000", Resampler::UNSET, UNSET, {44100, 16, 2, FILTER_NONE, false, KEEP}},
        {"-s3 -m48000", Resampler::UNSET, UNSET, {48000, 16, 2, FILTER_NONE, false, KEEP}},
        {"-s4 -m48000 -o1s", Resampler::UNSET, UNSET, {22050, 8, 1, FILTER_NONE, false, KEEP}},
        // Below its limits "MIDAS" chooses.
        {"-s1 -m22050 -o8m", Resampler::UNSET, UNSET, {22050, 8, 1, FILTER_LINEAR, false, KEEP}},
        {"-s3 -o8", Resampler::UNSET, UNSET, {44100, 8, 2, FILTER_NONE, false, KEEP}},
        {"-s4 -m11025", Resampler::UNSET, UNSET, {11025, 8, 1, FILTER_NONE, false, KEEP}},
        // The reader's options over the card and over no card.
        {"-s4", Resampler::SINC, UNSET, {22050, 8, 1, FILTER_SINC, false, KEEP}},
        {"-s1", Resampler::NONE, 0, {44100, 16, 2, FILTER_NONE, false, 0}},
        {"", Resampler::CUBIC, 200, {44100, 16, 2, FILTER_CUBIC, false, 200}},
        {"-s2", Resampler::AMIGA, 50, {44100, 16, 2, FILTER_NONE, true, 50}},
        {"", Resampler::LINEAR, UNSET, {44100, 16, 2, FILTER_LINEAR, false, KEEP}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::string("MIDAS=") + c.midas);
        SoundSettings settings;
        // A null result means the text parsed; a row whose text is refused stops the test here.
        ASSERT_EQ(parse_midas_options(c.midas, &settings), nullptr);
        ReaderOptions options;
        options.resampler = c.resampler;
        options.stereo_separation_percent = c.separation;
        ReplayShape shape = replay_shape(settings, options);
        EXPECT_EQ(shape.rate_hz, c.expected.rate_hz);
        EXPECT_EQ(shape.bits, c.expected.bits);
        EXPECT_EQ(shape.channels, c.expected.channels);
        EXPECT_EQ(shape.filter_taps, c.expected.filter_taps);
        EXPECT_EQ(shape.amiga, c.expected.amiga);
        EXPECT_EQ(shape.stereo_separation_percent, c.expected.stereo_separation_percent);
    }
}

TEST(ReplayShapeTest, TheUltrasoundsRateFollowsTheTunesChannels) {
    // Pairs of channel count and expected rate. Up to 14 channels the rate stays at 44100, and
    // from 15 it drops. For example, 32 channels get 19293, which is 16 channels' 38587 halved and
    // rounded down.
    const int cases[][2] = {{1, 44100},  {4, 44100},  {14, 44100},
                            {15, 41160}, {16, 38587}, {32, 19293}};
    ReplayShape widest{44100, 16, 2, FILTER_LINEAR, false, KEEP};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(shape_for_tune(widest, SOUND_DEVICE_GRAVIS_ULTRASOUND, c[0]).rate_hz, c[1]);
    }
    // Below it the mixing rate asked stays; the other cards mix in software.
    ReplayShape low{22050, 16, 2, FILTER_LINEAR, false, KEEP};
    // With 22050 asked, 32 channels still drop to 19293 because that is lower. For 16 channels,
    // 38587 is above the asked 22050, so 22050 stays.
    EXPECT_EQ(shape_for_tune(low, SOUND_DEVICE_GRAVIS_ULTRASOUND, 32).rate_hz, 19293);
    EXPECT_EQ(shape_for_tune(low, SOUND_DEVICE_GRAVIS_ULTRASOUND, 16).rate_hz, 22050);
    // Other devices keep the asked rate however many channels the tune has.
    EXPECT_EQ(shape_for_tune(widest, SOUND_DEVICE_PRO_AUDIO_SPECTRUM, 32).rate_hz, 44100);
    EXPECT_EQ(shape_for_tune(widest, SOUND_DEVICE_DETECT, 32).rate_hz, 44100);
}

TEST(ReplayShapeTest, ATunesChannelsFromItsFirstBytes) {
    // The format is identified from the bytes first, then the channel count is read from the same
    // bytes according to that format.
    auto channels = [](const std::string& bytes) {
        const auto* head = reinterpret_cast<const uint8_t*>(bytes.data());
        ModuleFormat format = identify_module(head, bytes.size());
        return module_channels(format, head, bytes.size());
    };
    EXPECT_EQ(channels(make_mod("M.K.", 4)), 4);
    EXPECT_EQ(channels(make_mod("OCTA", 8)), 8);
    EXPECT_EQ(channels(make_mod("16CH", 16)), 16);
    EXPECT_EQ(channels(make_tone_mod(sine_loop(16, 100), 428, 24)), 24);
    EXPECT_EQ(channels(make_s3m()), 2);
}

// A second of the tune mixed in shape.
std::vector<uint8_t> mix_second(std::string bytes, const ReplayShape& shape) {
    // bytes is a copy, so normalising the MOD tag here leaves the caller's string as it was.
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    if (identify_module(data, MODULE_HEAD_BYTES) == ModuleFormat::MOD)
        normalise_mod_tag(data + MOD_TAG_OFFSET);
    EXPECT_TRUE(player_load(data, bytes.size()));
    EXPECT_TRUE(player_start(shape));
    // One second of sound in bytes is rate × bits/8 × channels. For example, 44100 × 2 × 2 =
    // 176400 for the 16-bit stereo shapes below.
    std::vector<uint8_t> sound(
        static_cast<size_t>(shape.rate_hz * shape.bits / 8 * shape.channels));
    player_mix(sound.data(), sound.size());
    player_unload();
    return sound;
}

TEST(ReplayShapeTest, TheAmigaResamplerChangesTheSound) {
    ReplayShape nearest{44100, 16, 2, FILTER_NONE, false, KEEP};
    ReplayShape amiga = nearest;
    amiga.amiga = true;
    std::string mod = make_tone_mod(sine_loop(16, 100), 428);
    // The same tune mixed with amiga false and then true must differ in at least one byte.
    EXPECT_NE(mix_second(mod, nearest), mix_second(mod, amiga));
}

TEST(ReplayShapeTest, ShapesThePlayerCannotMixAreRefused) {
    std::string mod = make_mod("M.K.", 4);
    auto* data = reinterpret_cast<uint8_t*>(mod.data());
    ASSERT_TRUE(player_load(data, mod.size()));
    // Each refused shape changes one field of a shape otherwise like the valid ones: a raw filter
    // value of 3, a separation one above the 200 the table uses, and 12 bits.
    EXPECT_FALSE(player_start({44100, 16, 2, 3, false, KEEP}));
    EXPECT_FALSE(player_start({44100, 16, 2, FILTER_LINEAR, false, 201}));
    EXPECT_FALSE(player_start({44100, 12, 2, FILTER_LINEAR, false, KEEP}));
    player_unload();
}

} // namespace
