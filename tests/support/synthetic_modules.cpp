/*
 * Builds tracker module files byte by byte in memory. The MOD builders write a zero-filled
 * 1084-byte header, then one pattern and one sample. The S3M builder places its header,
 * instrument, packed pattern and sample at 16-byte paragraph offsets. The put_ helpers write 16-
 * and 32-bit values into a string that is already long enough. MOD values are big-endian and S3M
 * values are little-endian.
 */
#include "tests/support/synthetic_modules.h"

#include <cmath>
#include <cstdint>

namespace {

// Each pattern has 64 rows, in both make_mod and make_s3m.
constexpr int ROWS = 64;
// The square-wave sample is 128 bytes, which holds four full periods of 32 bytes.
constexpr int SAMPLE_BYTES = 128;

void put_be16(std::string* out, size_t at, int value) {
    (*out)[at] = static_cast<char>((value >> 8) & 0xFF);
    (*out)[at + 1] = static_cast<char>(value & 0xFF);
}

void put_le16(std::string* out, size_t at, int value) {
    (*out)[at] = static_cast<char>(value & 0xFF);
    (*out)[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put_le32(std::string* out, size_t at, uint32_t value) {
    put_le16(out, at, static_cast<int>(value & 0xFFFF));
    put_le16(out, at + 2, static_cast<int>(value >> 16));
}

// Square wave of 16-byte half periods; high and low as given.
std::string square_wave(uint8_t high, uint8_t low) {
    std::string wave(SAMPLE_BYTES, '\0');
    for (int i = 0; i < SAMPLE_BYTES; i++)
        wave[i] = static_cast<char>((i / 16) % 2 ? high : low);
    return wave;
}

} // namespace

std::string make_mod(std::string_view tag, int channels) {
    // Zero-filled, so every field not written below reads as zero.
    std::string mod(1084, '\0');
    mod.replace(0, 9, "synthetic");
    // Sample 1: length and loop in 16-bit words, volume 64, looping whole.
    size_t sample = 20;
    mod.replace(sample, 6, "square");
    // A length of 128 bytes is stored as 64 words. The loop start at +26 stays 0 and the loop
    // length equals the whole sample.
    put_be16(&mod, sample + 22, SAMPLE_BYTES / 2);
    mod[sample + 25] = 64;
    put_be16(&mod, sample + 28, SAMPLE_BYTES / 2);
    mod[950] = 1;   // song length: one order
    mod[951] = 127; // restart position
    mod.replace(1080, 4, tag.substr(0, 4));

    const int period = 428; // C-2
    // Each cell is four bytes, with one cell per channel per row: four channels give 64 × 4 × 4 =
    // 1024 bytes.
    std::string pattern(static_cast<size_t>(ROWS * channels * 4), '\0');
    for (int row = 0; row < ROWS; row += 4) {
        for (int c = 0; c < channels; c++) {
            size_t at = static_cast<size_t>((row * channels + c) * 4);
            // Period 428 is 0x01AC, so byte 0 gets 0x01 and byte 1 gets 0xAC.
            pattern[at] = static_cast<char>(period >> 8); // sample number's high bits 0
            pattern[at + 1] = static_cast<char>(period & 0xFF);
            // The upper nibble of byte 2 holds the low four bits of the sample number.
            pattern[at + 2] = 0x10; // sample 1
        }
    }
    // As signed bytes, 0x60 and 0xA0 are 96 and -96.
    return mod + pattern + square_wave(0x60, 0xA0); // signed samples
}

std::string make_s3m() {
    // All three offsets are multiples of 16 because the file stores them as paragraph numbers
    // (offset / 16).
    constexpr size_t INSTRUMENT_AT = 112; // paragraph 7
    constexpr size_t PATTERN_AT = 192;    // paragraph 12
    constexpr size_t SAMPLE_AT = 512;     // paragraph 32
    std::string s3m(SAMPLE_AT, '\0');
    s3m.replace(0, 9, "synthetic");
    s3m[28] = 0x1A;
    s3m[29] = 16;               // type: module
    put_le16(&s3m, 32, 2);      // orders
    put_le16(&s3m, 34, 1);      // instruments
    put_le16(&s3m, 36, 1);      // patterns
    put_le16(&s3m, 40, 0x1320); // made by Scream Tracker 3.20
    put_le16(&s3m, 42, 2);      // unsigned samples
    s3m.replace(44, 4, "SCRM");
    s3m[48] = 64;                      // global volume
    s3m[49] = 6;                       // speed
    s3m[50] = 125;                     // tempo
    s3m[51] = static_cast<char>(0xB0); // stereo, master volume 48
    for (int c = 0; c < 32; c++)
        s3m[64 + c] = static_cast<char>(c == 0 ? 0 : c == 1 ? 8 : 255);
    s3m[96] = 0;                      // order 0: pattern 0
    s3m[97] = static_cast<char>(255); // end of song
    // The instrument pointer is 112 / 16 = 7 and the pattern pointer is 192 / 16 = 12.
    put_le16(&s3m, 98, INSTRUMENT_AT / 16);
    put_le16(&s3m, 100, PATTERN_AT / 16);

    size_t ins = INSTRUMENT_AT;
    s3m[ins] = 1; // sample
    s3m.replace(ins + 1, 10, "square.smp");
    // 512 / 16 = 32, which is exactly where the appended wave begins, because s3m is 512 bytes
    // long.
    put_le16(&s3m, ins + 14, SAMPLE_AT / 16);
    // Length 128, loop start 0 and loop end 128, so the whole sample loops.
    put_le32(&s3m, ins + 16, SAMPLE_BYTES);
    put_le32(&s3m, ins + 20, 0);
    put_le32(&s3m, ins + 24, SAMPLE_BYTES);
    s3m[ins + 28] = 64; // volume
    s3m[ins + 31] = 1;  // looped
    put_le32(&s3m, ins + 32, 8363);
    s3m.replace(ins + 48, 6, "square");
    s3m.replace(ins + 76, 4, "SCRS");

    std::string rows;
    for (int row = 0; row < ROWS; row++) {
        if (row % 4 == 0) {
            for (int c = 0; c < 2; c++) {
                // 0x20 means note and instrument bytes follow; the low bits select channel 0 or 1.
                rows += static_cast<char>(0x20 | c); // note and instrument follow
                rows += static_cast<char>(0x40);     // C-4
                rows += static_cast<char>(1);
            }
        }
        rows += '\0'; // end of row
    }
    std::string packed(2, '\0');
    // The length includes its own two bytes. 16 note rows of 6 bytes plus 64 row ends make 160
    // bytes, stored as 162.
    put_le16(&packed, 0, static_cast<int>(rows.size() + 2));
    packed += rows;
    // Written over zeroed space: bytes 192-353, before the sample at 512.
    s3m.replace(PATTERN_AT, packed.size(), packed);
    // Unsigned samples (the flag 2 at offset 42): 0xE0 and 0x20 sit 96 above and 96 below the
    // midpoint 0x80.
    return s3m + square_wave(0xE0, 0x20);
}

std::string make_tone_mod(std::string_view loop, int period, int channels) {
    std::string mod(1084, '\0');
    mod.replace(0, 4, "tone");
    size_t sample = 20;
    mod.replace(sample, 4, "tone");
    // An 8-point loop gives 4 words, used for both the sample length and the loop length.
    int words = static_cast<int>(loop.size() / 2);
    put_be16(&mod, sample + 22, words);
    mod[sample + 25] = 64;
    put_be16(&mod, sample + 28, words);
    mod[950] = 1;
    mod[951] = 127;
    // Four channels use "M.K."; 10 channels give "10CH".
    mod.replace(1080, 4, channels == 4 ? "M.K." : std::to_string(channels) + "CH");
    std::string pattern(static_cast<size_t>(ROWS * channels * 4), '\0');
    // Only the first cell of row 0 holds a note; all other cells stay zero.
    pattern[0] = static_cast<char>(period >> 8);
    pattern[1] = static_cast<char>(period & 0xFF);
    pattern[2] = 0x10; // sample 1
    return mod + pattern + std::string(loop);
}

std::string sine_loop(int points, int amplitude) {
    std::string loop(static_cast<size_t>(points), '\0');
    for (int i = 0; i < points; i++) {
        // With 4 points and amplitude 100, the loop is 0, 100, 0, -100.
        double phase = 2 * M_PI * i / points;
        loop[static_cast<size_t>(i)] =
            static_cast<char>(static_cast<int8_t>(std::lround(amplitude * std::sin(phase))));
    }
    return loop;
}
