/*
 * Checks each bundled tune in the issue directory the way the kit loads it: identify the format,
 * rewrite a MOD tag, load, then start the player at 44100 Hz, 16-bit stereo. It then mixes a
 * minute in ten-second windows, and each window must be more than 1% nonzero bytes. A missing file
 * skips the case, and TearDown unloads the player after every case.
 */
#include "music/module_format.h"
#include "music/module_player.h"
#include "tests/support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int RATE_HZ = 44100;
constexpr int BYTES_PER_FRAME = 4;
constexpr int WINDOW_SECONDS = 10;

class BundledTuneTest : public testing::TestWithParam<const char*> {
  protected:
    void TearDown() override { player_unload(); }
};

// The issue's tunes load as the kit loads them and sound through a whole
// minute: the song never ends in silence (it loops).
TEST_P(BundledTuneTest, LoadsAndPlaysAMinuteWithoutEnding) {
    std::string path = std::string(LUCIDAWN_SOURCE_DIR) + "/issue/" + GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not there";
    std::string bytes = read_file(path);
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    ModuleFormat format = identify_module(data, std::min(bytes.size(), MODULE_HEAD_BYTES));
    ASSERT_NE(format, ModuleFormat::UNKNOWN);
    // The tag is rewritten in place inside bytes before player_load, so the player sees the
    // rewritten form.
    if (format == ModuleFormat::MOD) normalise_mod_tag(data + MOD_TAG_OFFSET);
    ASSERT_TRUE(player_load(data, bytes.size()));
    ASSERT_TRUE(player_start({RATE_HZ, 16, 2}));

    // One window is 44100 frames × 4 bytes × 10 seconds = 1,764,000 bytes, so the loop mixes six
    // of them.
    std::vector<uint8_t> window(RATE_HZ * BYTES_PER_FRAME * WINDOW_SECONDS);
    for (int second = 0; second < 60; second += WINDOW_SECONDS) {
        player_mix(window.data(), window.size());
        size_t sounding = 0;
        for (uint8_t b : window)
            sounding += b != 0;
        EXPECT_GT(sounding, window.size() / 100) << "silent from second " << second;
    }
}

INSTANTIATE_TEST_SUITE_P(Issue, BundledTuneTest, testing::Values("MUSIC_1.DAT", "MUSIC_2.DAT"));

} // namespace
