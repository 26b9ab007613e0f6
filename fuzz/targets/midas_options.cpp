// Any text as the "MIDAS" environment variable: every setting stays one the
// sound kit can use, and a refusal is one of the kit's messages.
#include "music/midas_options.h"

#include "fuzz/fuzz_support.h"

#include <cstring>
#include <string_view>

namespace {

constexpr const char* MESSAGES[] = {"Illegal Sound Device", "Invalid output mode character",
                                    "Unknown option character"};

bool known_message(const char* error) {
    for (const char* message : MESSAGES) {
        if (std::strcmp(error, message) == 0) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // getenv never gives a NUL inside the value: the text ends at the first one.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    SoundSettings s;
    const char* error = parse_midas_options(text, &s);

    fuzz_check(error == nullptr || known_message(error), "an unknown message");
    fuzz_check(s.device >= SOUND_DEVICE_DETECT && s.device <= SOUND_DEVICE_NO_SOUND,
               "device out of range");
    fuzz_check(s.port >= SETTING_UNSET && s.irq >= SETTING_UNSET && s.dma >= SETTING_UNSET,
               "negative port, interrupt or DMA channel");
    fuzz_check(s.mixing_rate_hz >= 0, "negative mixing rate");
    fuzz_check(s.output_bits == 0 || s.output_bits == 8 || s.output_bits == 16,
               "output bits out of range");
    fuzz_check(s.output_channels >= 0 && s.output_channels <= 2, "output channels out of range");
    return 0;
}
