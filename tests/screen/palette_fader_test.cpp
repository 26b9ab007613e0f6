#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "tests/support/in_process_run.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class FaderTest : public testing::Test {
  protected:
    void start(std::string_view keys = "") {
        reset_machine(keys);
        capture_palette();
        start_trace_capture();
    }
    static int dac_writes() { return static_cast<int>(captured_trace("dac_write").size()); }
};

bool dac_is_black() {
    return std::all_of(std::begin(pc.dac), std::end(pc.dac), [](uint8_t v) { return v == 0; });
}

TEST_F(FaderTest, CaptureSumsThePalette) {
    // The default palette: in entries 0-63 each component has its primary bit
    // (42) in 32 entries and its secondary bit (21) in 32: 32 * 42 + 32 * 21.
    start();
    EXPECT_EQ(fader.captured_red_total, 2016);
    EXPECT_EQ(fader.captured_green_total, 2016);
    EXPECT_EQ(fader.captured_blue_total, 2016);
    EXPECT_EQ(fader.captured_total, 6048);
    EXPECT_EQ(0, std::memcmp(fader.working_palette, fader.captured_palette, 768));

    // All 256 entries white: the largest sums the fields must hold.
    uint8_t white[768];
    std::memset(white, 63, sizeof white);
    pc_dac_write(white);
    capture_palette();
    EXPECT_EQ(fader.captured_red_total, 16128);
    EXPECT_EQ(fader.captured_blue_total, 16128);
    EXPECT_EQ(fader.captured_total, 48384);
}

TEST_F(FaderTest, FadeOutTakesOneStepPerUnitOfTheLargestComponent) {
    start();
    fade_out(20);
    EXPECT_EQ(dac_writes(), 63);
    EXPECT_EQ(headless.now_ms, 63u * 20);
    EXPECT_TRUE(dac_is_black());
    // Already black: one step, one write, one pause.
    fade_out(7);
    EXPECT_EQ(dac_writes(), 64);
    EXPECT_EQ(headless.now_ms, 63u * 20 + 7);
}

TEST_F(FaderTest, FadeInComesBackToTheCapturedPalette) {
    start();
    fade_out(1);
    fade_in(5);
    EXPECT_EQ(0, std::memcmp(pc.dac, DEFAULT_DAC.data(), 768));
    EXPECT_EQ(dac_writes(), 63 + 63 + 1);
    EXPECT_EQ(headless.now_ms, 63u + 63 * 5);
    // Complete already: one step, then the captured palette.
    fade_in(5);
    EXPECT_EQ(dac_writes(), 127 + 2);
}

TEST_F(FaderTest, AKeyCutsTheFadeInShortAndStaysForTheCaller) {
    start("x@40");
    fade_out(0);
    uint64_t t0 = headless.now_ms;
    fade_in(10); // the key arrives at the end of the fourth pause
    EXPECT_EQ(headless.now_ms - t0, 40u);
    EXPECT_EQ(0, std::memcmp(pc.dac, DEFAULT_DAC.data(), 768)); // full colour at once
    EXPECT_EQ(fader.working_palette[63 * 3], 4);                // white reached 4 of 63
    EXPECT_EQ(read_key(), 'x');
    // The next fade-out starts from the partly faded palette.
    fade_out(0);
    EXPECT_EQ(dac_writes(), 63 + 4 + 1 + 4);
}

TEST_F(FaderTest, StagedFadeTestsTheKeyOnlyInTheBlueStage) {
    start("x@10");
    fade_out(0);
    uint64_t t0 = headless.now_ms;
    int writes0 = dac_writes();
    fade_in_staged(1);
    // red 63 steps, green 63 steps, blue cut after its first step.
    EXPECT_EQ(dac_writes() - writes0, 63 + 63 + 1 + 1);
    EXPECT_EQ(headless.now_ms - t0, 127u);
    EXPECT_EQ(0, std::memcmp(pc.dac, DEFAULT_DAC.data(), 768));
    EXPECT_EQ(fader.working_palette[63 * 3 + 2], 1);
    // On a complete palette each stage still costs a step.
    reset_machine();
    start();
    fade_in_staged(1);
    EXPECT_EQ(dac_writes(), 4);
}

TEST_F(FaderTest, NoVgaEffectsMakesFadesInstant) {
    start();
    fader.no_vga_effects = true;
    fade_out(20);
    fade_in_staged(20);
    EXPECT_EQ(dac_writes(), 0);
    fade_in(20);
    EXPECT_EQ(dac_writes(), 1);
    EXPECT_EQ(headless.now_ms, 0u);
}

TEST_F(FaderTest, CursorControlTouchesOnlyBitFive) {
    start();
    pc_cursor_start_write(0x4D);
    hide_cursor();
    EXPECT_EQ(pc.cursor_start, 0x6D);
    restore_cursor();
    EXPECT_EQ(pc.cursor_start, 0x4D);
}

} // namespace
