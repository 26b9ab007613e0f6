/*
 * Tests parse_midas_options, which fills a SoundSettings from a MIDAS option string. It returns
 * null on success and the message for the first bad option on failure. Every case starts from a
 * default-constructed SoundSettings. The expected value is built by with(), so each case names
 * only the fields its text changes.
 */
#include "music/midas_options.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct OptionCase {
    const char* text;
    SoundSettings expected;
};

// A captureless lambda converts to this function pointer, so the result is the defaults plus that
// lambda's edits.
SoundSettings with(void (*change)(SoundSettings*)) {
    SoundSettings settings;
    change(&settings);
    return settings;
}

// Compares field by field, including the three switches the defaults test leaves out, so a failure
// names the exact field that differs.
void expect_same(const SoundSettings& got, const SoundSettings& want) {
    EXPECT_EQ(got.device, want.device);
    EXPECT_EQ(got.port, want.port);
    EXPECT_EQ(got.irq, want.irq);
    EXPECT_EQ(got.dma, want.dma);
    EXPECT_EQ(got.mixing_rate_hz, want.mixing_rate_hz);
    EXPECT_EQ(got.output_bits, want.output_bits);
    EXPECT_EQ(got.output_channels, want.output_channels);
    EXPECT_EQ(got.use_ems, want.use_ems);
    EXPECT_EQ(got.switch_t, want.switch_t);
    EXPECT_EQ(got.switch_u, want.switch_u);
    EXPECT_EQ(got.switch_v, want.switch_v);
}

// Port, IRQ and DMA start as SETTING_UNSET, and output bits and channels of 0 force no output
// mode.
TEST(MidasOptions, DefaultsDetectADeviceAt44100HzWithNoModeForced) {
    SoundSettings settings;
    EXPECT_EQ(settings.device, SOUND_DEVICE_DETECT);
    EXPECT_EQ(settings.port, SETTING_UNSET);
    EXPECT_EQ(settings.irq, SETTING_UNSET);
    EXPECT_EQ(settings.dma, SETTING_UNSET);
    EXPECT_EQ(settings.mixing_rate_hz, 44100);
    EXPECT_EQ(settings.output_bits, 0);
    EXPECT_EQ(settings.output_channels, 0);
    EXPECT_TRUE(settings.use_ems);
}

TEST(MidasOptions, SettingsTheOptionsGive) {
    // -p reads hex (A0f gives 0xA0F), and -m with no digits gives 0. -m stops at the first
    // non-digit and clamps an oversized number to 2147483647. In -o, later characters override
    // earlier ones, as 8m1s ends as 16-bit stereo. Words not starting with - or / are skipped, and
    // a later -s replaces an earlier one.
    const OptionCase cases[] = {
        {"", SoundSettings{}},
        {"   ", SoundSettings{}},
        {"-s4", with([](SoundSettings* s) { s->device = 4; })},
        {"/s5", with([](SoundSettings* s) { s->device = 5; })},
        {"-s1 -p220 -i7 -d1",
         with([](SoundSettings* s) { s->device = 1, s->port = 0x220, s->irq = 7, s->dma = 1; })},
        {"-pA0f", with([](SoundSettings* s) { s->port = 0xA0F; })},
        {"-m22050", with([](SoundSettings* s) { s->mixing_rate_hz = 22050; })},
        {"-m", with([](SoundSettings* s) { s->mixing_rate_hz = 0; })},
        {"-mfast", with([](SoundSettings* s) { s->mixing_rate_hz = 0; })},
        {"-m11025hz", with([](SoundSettings* s) { s->mixing_rate_hz = 11025; })},
        {"-m99999999999999", with([](SoundSettings* s) { s->mixing_rate_hz = 2147483647; })},
        {"-i", with([](SoundSettings* s) { s->irq = 0; })},
        {"-o8m", with([](SoundSettings* s) { s->output_bits = 8, s->output_channels = 1; })},
        {"-o8m1s", with([](SoundSettings* s) { s->output_bits = 16, s->output_channels = 2; })},
        {"-o", SoundSettings{}},
        {"-e -t -u -v", with([](SoundSettings* s) {
             s->use_ems = false, s->switch_t = s->switch_u = s->switch_v = true;
         })},
        {"-eanything", with([](SoundSettings* s) { s->use_ems = false; })},
        {"sb16 -s4", with([](SoundSettings* s) { s->device = 4; })},
        {"-s4 junk -m8000",
         with([](SoundSettings* s) { s->device = 4, s->mixing_rate_hz = 8000; })},
        {"-s4 -s2", with([](SoundSettings* s) { s->device = 2; })},
        {"\t-s3\t-m16000",
         with([](SoundSettings* s) { s->device = 3, s->mixing_rate_hz = 16000; })},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(std::string("MIDAS=") + c.text);
        SoundSettings settings;
        // Null means the whole text parsed, and any field the text leaves alone must still hold
        // its default.
        EXPECT_EQ(parse_midas_options(c.text, &settings), nullptr);
        expect_same(settings, c.expected);
    }
}

struct FailureCase {
    const char* text;
    const char* message;
};

TEST(MidasOptions, MessagesForBadOptions) {
    // Devices 1 to 5 pass elsewhere, while 0, 9, none and letters fail. -s4 -s6 fails even after a
    // good device. Option letters are case-sensitive. -o16 fails on its 6, since 1 alone already
    // selects 16 bits.
    const FailureCase cases[] = {
        {"-s9", "Illegal Sound Device"},
        {"-s0", "Illegal Sound Device"},
        {"-s", "Illegal Sound Device"},
        {"-sgus", "Illegal Sound Device"},
        {"-s4 -s6", "Illegal Sound Device"},
        {"-x", "Unknown option character"},
        {"-S4", "Unknown option character"},
        {"-M22050", "Unknown option character"},
        {"-", "Unknown option character"},
        {"- s4", "Unknown option character"},
        {"-s4 /z1", "Unknown option character"},
        {"-o16", "Invalid output mode character"},
        {"-oS", "Invalid output mode character"},
        {"-o8x", "Invalid output mode character"},
        // The first bad option is the one reported.
        {"-x -s9", "Unknown option character"},
        {"-s9 -x", "Illegal Sound Device"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string("MIDAS=") + c.text);
        SoundSettings settings;
        const char* message = parse_midas_options(c.text, &settings);
        // ASSERT ends the test here, so EXPECT_STREQ never receives a null message.
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, c.message);
    }
}

} // namespace
