#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Counts DAC writes and pauses through the trace. The text buffer is ours
// once the stream is closed, whether by us or by a machine reset.
struct Trace {
    FILE* file = nullptr;
    char* buffer = nullptr;
    size_t size = 0;
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace() { close(); }
    void open() {
        close();
        file = headless.trace = open_memstream(&buffer, &size);
    }
    void close() {
        if (file != nullptr && headless.trace == file) {
            std::fclose(file);
            headless.trace = nullptr;
        }
        file = nullptr;
        std::free(buffer);
        buffer = nullptr;
        size = 0;
    }
    int count(std::string_view what) {
        std::fflush(file);
        std::string text(buffer, size);
        int n = 0;
        for (size_t pos = 0; (pos = text.find(what, pos)) != std::string::npos; pos++)
            n++;
        return n;
    }
};

class FaderTest : public testing::Test {
  protected:
    void start(std::string_view keys = "") {
        reset_machine(keys);
        fader = PaletteFader{};
        capture_palette();
        trace.open();
    }
    Trace trace;
};

bool dac_is_black() {
    return std::all_of(std::begin(pc.dac), std::end(pc.dac), [](uint8_t v) { return v == 0; });
}

TEST_F(FaderTest, CaptureSumsThePalette) {
    start();
    int red = 0, green = 0, blue = 0;
    for (int i = 0; i < 256; i++) {
        red += DEFAULT_DAC[i * 3];
        green += DEFAULT_DAC[i * 3 + 1];
        blue += DEFAULT_DAC[i * 3 + 2];
    }
    EXPECT_EQ(fader.captured_red_total, red);
    EXPECT_EQ(fader.captured_green_total, green);
    EXPECT_EQ(fader.captured_blue_total, blue);
    EXPECT_EQ(fader.captured_total, red + green + blue);
    EXPECT_EQ(0, std::memcmp(fader.working_palette, fader.captured_palette, 768));
}

TEST_F(FaderTest, FadeOutTakesOneStepPerUnitOfTheLargestComponent) {
    start();
    fade_out(20);
    EXPECT_EQ(trace.count("dac_write"), 63);
    EXPECT_EQ(headless.now_ms, 63u * 20);
    EXPECT_TRUE(dac_is_black());
    // Already black: one step, one write, one pause.
    fade_out(7);
    EXPECT_EQ(trace.count("dac_write"), 64);
    EXPECT_EQ(headless.now_ms, 63u * 20 + 7);
}

TEST_F(FaderTest, FadeInComesBackToTheCapturedPalette) {
    start();
    fade_out(1);
    fade_in(5);
    EXPECT_EQ(0, std::memcmp(pc.dac, DEFAULT_DAC.data(), 768));
    EXPECT_EQ(trace.count("dac_write"), 63 + 63 + 1);
    EXPECT_EQ(headless.now_ms, 63u + 63 * 5);
    // Complete already: one step, then the captured palette.
    fade_in(5);
    EXPECT_EQ(trace.count("dac_write"), 127 + 2);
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
    EXPECT_EQ(trace.count("dac_write"), 63 + 4 + 1 + 4);
}

TEST_F(FaderTest, StagedFadeTestsTheKeyOnlyInTheBlueStage) {
    start("x@10");
    fade_out(0);
    uint64_t t0 = headless.now_ms;
    int writes0 = trace.count("dac_write");
    fade_in_staged(1);
    // red 63 steps, green 63 steps, blue cut after its first step.
    EXPECT_EQ(trace.count("dac_write") - writes0, 63 + 63 + 1 + 1);
    EXPECT_EQ(headless.now_ms - t0, 127u);
    EXPECT_EQ(0, std::memcmp(pc.dac, DEFAULT_DAC.data(), 768));
    EXPECT_EQ(fader.working_palette[63 * 3 + 2], 1);
    // On a complete palette each stage still costs a step.
    reset_machine();
    start();
    fade_in_staged(1);
    EXPECT_EQ(trace.count("dac_write"), 4);
}

TEST_F(FaderTest, NoVgaEffectsMakesFadesInstant) {
    start();
    fader.no_vga_effects = true;
    fade_out(20);
    fade_in_staged(20);
    EXPECT_EQ(trace.count("dac_write"), 0);
    fade_in(20);
    EXPECT_EQ(trace.count("dac_write"), 1);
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
