/*
 * Tests the module player end to end on synthetic modules. load_like_the_kit repeats the kit's
 * path: identify, rewrite a MOD tag, then player_load. Each test starts the player with an output
 * format and mixes into a byte buffer. It counts the nonzero bytes as its measure of sound. The
 * fixture unloads after each test, and looping tests also unload between cases before the shared
 * module_player is loaded again.
 */
#include "music/module_format.h"
#include "music/module_player.h"
#include "tests/support/synthetic_modules.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Identifies, fixes the tag and loads, as the sound kit does.
bool load_like_the_kit(std::string bytes) {
    // bytes arrives by value, so the tag rewrite changes only this copy and never the caller's
    // string.
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    ModuleFormat format = identify_module(data, std::min(bytes.size(), MODULE_HEAD_BYTES));
    if (format == ModuleFormat::UNKNOWN) return false;
    if (format == ModuleFormat::MOD) normalise_mod_tag(data + MOD_TAG_OFFSET);
    return player_load(data, bytes.size());
}

// Silence mixes to all-zero bytes in these formats, so any nonzero byte counts as sound.
size_t nonzero_bytes(const std::vector<uint8_t>& sound) {
    size_t n = 0;
    for (uint8_t b : sound)
        n += b != 0;
    return n;
}

class ModulePlayerTest : public testing::Test {
  protected:
    void TearDown() override { player_unload(); }
};

struct SignatureCase {
    const char* tag;
    int channels;
};

TEST_F(ModulePlayerTest, EveryAcceptedSignatureLoadsAndSounds) {
    // xCHN and 0CHN are built with 4 channels, because normalisation turns them into M.K., a
    // 4-channel tag.
    const SignatureCase cases[] = {
        {"M.K.", 4}, {"M!K!", 4},  {"FLT4", 4},  {"OCTA", 8},  {"1CHN", 1}, {"6CHN", 6},
        {"9CHN", 9}, {"10CH", 10}, {"16CH", 16}, {"32CH", 32}, {"TDZ1", 1}, {"TDZ2", 2},
        {"TDZ3", 3}, {"TDZ4", 4},  {"xCHN", 4},  {"0CHN", 4},
    };
    for (const SignatureCase& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(load_like_the_kit(make_mod(c.tag, c.channels)));
        ASSERT_TRUE(player_start({44100, 16, 2}));
        // Half a second of 16-bit stereo is 44100 × 4 / 2 = 88,200 bytes, of which more than a
        // quarter must be nonzero.
        std::vector<uint8_t> sound(44100 * 4 / 2);
        player_mix(sound.data(), sound.size());
        EXPECT_GT(nonzero_bytes(sound), sound.size() / 4);
        player_unload();
    }
}

TEST_F(ModulePlayerTest, S3mLoadsAndSounds) {
    ASSERT_TRUE(load_like_the_kit(make_s3m()));
    ASSERT_TRUE(player_start({44100, 16, 2}));
    std::vector<uint8_t> sound(44100 * 4 / 2);
    player_mix(sound.data(), sound.size());
    EXPECT_GT(nonzero_bytes(sound), sound.size() / 4);
}

TEST_F(ModulePlayerTest, TagsWithNoChannelCountLoadOnlyRewritten) {
    for (const char* tag : {"xCHN", "0CHN", "A1CH"}) {
        SCOPED_TRACE(tag);
        std::string mod = make_mod(tag, 4);
        // Given the raw tag, player_load refuses and leaves module null. The same bytes then load
        // once the kit's rewrite has run.
        EXPECT_FALSE(player_load(reinterpret_cast<const uint8_t*>(mod.data()), mod.size()));
        EXPECT_EQ(module_player.module, nullptr);
        EXPECT_TRUE(load_like_the_kit(mod));
    }
}

TEST_F(ModulePlayerTest, TruncatedModules) {
    // The player plays what a cut MOD still holds; past its end is silence.
    for (size_t size : {size_t{1084}, size_t{1084 + 512}}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(load_like_the_kit(make_mod("M.K.", 4).substr(0, size)));
        ASSERT_TRUE(player_start({44100, 16, 2}));
        std::vector<uint8_t> sound(44100 * 4);
        player_mix(sound.data(), sound.size());
        EXPECT_EQ(nonzero_bytes(sound), 0u); // no sample data: nothing to hear
        player_unload();
    }
    // An S3M cut inside its header is no module at all.
    EXPECT_FALSE(load_like_the_kit(make_s3m().substr(0, 100)));
    EXPECT_EQ(module_player.module, nullptr);
}

struct FormatCase {
    int rate_hz, bits, channels;
};

TEST_F(ModulePlayerTest, OutputFormatsFillTheWholeBuffer) {
    // The cases mix 8- and 16-bit output, mono and stereo, so bytes_per_frame runs from 1 (8-bit
    // mono) to 4 (16-bit stereo).
    const FormatCase cases[] = {{44100, 16, 2}, {22050, 8, 1}, {8000, 16, 1}, {48000, 8, 2}};
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate_hz) + " Hz " + std::to_string(c.bits) + " bit " +
                     std::to_string(c.channels));
        ASSERT_TRUE(load_like_the_kit(make_mod("M.K.", 4)));
        ASSERT_TRUE(player_start({c.rate_hz, c.bits, c.channels}));
        EXPECT_EQ(module_player.bytes_per_frame, c.bits / 8 * c.channels);
        // One second of output: for example, 22050 × 8 / 8 × 1 = 22050 bytes, or 44100 × 2 × 2 =
        // 176,400.
        std::vector<uint8_t> sound(static_cast<size_t>(c.rate_hz * c.bits / 8 * c.channels), 0);
        player_mix(sound.data(), sound.size());
        // A whole second of notes every fourth row: sound right up to the end.
        std::vector<uint8_t> last_tenth(sound.end() - static_cast<long>(sound.size() / 10),
                                        sound.end());
        EXPECT_GT(nonzero_bytes(last_tenth), 0u);
        player_unload();
    }
}

TEST_F(ModulePlayerTest, SilenceWhenNothingPlays) {
    // The 0x55 fill proves that mix writes zeros over the buffer instead of leaving it as it was.
    std::vector<uint8_t> sound(4096, 0x55);
    player_mix(sound.data(), sound.size());
    EXPECT_EQ(nonzero_bytes(sound), 0u);
    ASSERT_TRUE(load_like_the_kit(make_mod("M.K.", 4)));
    std::fill(sound.begin(), sound.end(), 0x55);
    player_mix(sound.data(), sound.size()); // loaded, not started
    EXPECT_EQ(nonzero_bytes(sound), 0u);
}

TEST_F(ModulePlayerTest, UnloadTwiceIsHarmless) {
    ASSERT_TRUE(load_like_the_kit(make_mod("M.K.", 4)));
    ASSERT_TRUE(player_start({44100, 16, 2}));
    player_unload();
    player_unload();
    // The second unload must find the state already reset and leave module null and started false.
    EXPECT_EQ(module_player.module, nullptr);
    EXPECT_FALSE(module_player.started);
}

} // namespace
