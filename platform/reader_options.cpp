/*
 * Recognises the reader's options on a command line and stores their checked values in
 * reader_options. take_reader_option tries each name with option_value and validates the value
 * with read_resampler or read_number. Any other argument gets NOT_MINE, so the caller can try it
 * elsewhere.
 */
#include "platform/reader_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

ReaderOptions reader_options;

namespace {

struct ResamplerName {
    const char* name;
    Resampler resampler;
};

constexpr ResamplerName RESAMPLER_NAMES[] = {
    {"none", Resampler::NONE}, {"linear", Resampler::LINEAR}, {"cubic", Resampler::CUBIC},
    {"sinc", Resampler::SINC}, {"amiga", Resampler::AMIGA},
};

// A whole decimal number in [low, high], nothing else.
bool read_number(const char* text, int low, int high, int* value) {
    // A leading sign or space, which strtol would accept, is refused: "+5", " 5" and "-1" all
    // fail.
    if (*text < '0' || *text > '9') return false;
    // errno is cleared first so that an ERANGE set by this call alone can be told apart.
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    // Trailing text fails, as in "2400x"; "2400" passes the --baud range of 300 to 115200, while
    // "200000" does not.
    if (errno != 0 || *end != '\0' || number < low || number > high) return false;
    *value = static_cast<int>(number);
    return true;
}

bool read_resampler(const char* text, Resampler* resampler) {
    for (const ResamplerName& entry : RESAMPLER_NAMES) {
        if (std::strcmp(text, entry.name) == 0) {
            *resampler = entry.resampler;
            return true;
        }
    }
    return false;
}

} // namespace

const char* const READER_OPTIONS_HELP =
    "  --resampler none|linear|cubic|sinc|amiga\n"
    "                the tune's interpolation, over the sound card's own\n"
    "  --stereo-separation PERCENT\n"
    "                0 (mono) to 200; 100 is the tune's own panning\n"
    "  --baud RATE   pictures arrive as over a modem of RATE baud (300-115200);\n"
    "                any key shows the rest at once\n";

StartOptionResult take_reader_option(const std::vector<char*>& args, size_t* i,
                                     std::string* error) {
    const char* value = nullptr;
    bool ok = false;
    // A null value, as when no value is given, is a bad value and sets the message.
    if (option_value(args, i, "--resampler", &value)) {
        ok = value != nullptr && read_resampler(value, &reader_options.resampler);
        if (!ok) *error = "--resampler takes none, linear, cubic, sinc or amiga";
    } else if (option_value(args, i, "--stereo-separation", &value)) {
        ok = value != nullptr && read_number(value, 0, MAX_STEREO_SEPARATION_PERCENT,
                                             &reader_options.stereo_separation_percent);
        if (!ok) *error = "--stereo-separation takes a percentage from 0 to 200";
    } else if (option_value(args, i, "--baud", &value)) {
        ok = value != nullptr && read_number(value, MIN_BAUD, MAX_BAUD, &reader_options.baud);
        if (!ok) *error = "--baud takes a line rate from 300 to 115200";
    } else {
        return StartOptionResult::NOT_MINE;
    }
    if (!ok) return StartOptionResult::BAD_VALUE;
    // Only a taken option moves *i on, past its value.
    ++*i;
    return StartOptionResult::TAKEN;
}
