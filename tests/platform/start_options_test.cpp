/*
 * Checks that take_start_options takes the start-up options out of a main-style argument list,
 * wherever they stand, and keeps every other word in its order. The options are --help, --version,
 * --issue DIR and the reader's --baud, --resampler and --stereo-separation. Each table row gives
 * the arguments, the words expected to remain, and either the expected settings or the expected
 * error. The loop copies the strings into writable storage and builds a char* vector over them
 * before each call. Reader choices land in the global reader_options, so the second test resets it
 * before every case and again at the end.
 */
#include "platform/reader_options.h"
#include "platform/start_options.h"

#include <gtest/gtest.h>

namespace {

// One row of the first table: the arguments, the words left afterwards, the flags and directory
// expected, and whether the call succeeds.
struct Case {
    std::vector<std::string> args;
    std::vector<std::string> rest; // what the program is given
    bool help, version;
    std::string issue_dir;
    bool ok;
};

// The rows pin down the rules. "-v" is never taken. The last --issue wins. The word after --issue
// is taken as the directory even when it looks like an option, so "--issue --help" sets no help
// flag. "--helpx" is not --help. A missing or empty directory fails.
TEST(StartOptions, TakenOutWhereverTheyStandAndTheRestKeptInOrder) {
    const Case cases[] = {
        {{}, {}, false, false, "", true},
        {{"-v"}, {"-v"}, false, false, "", true},
        {{"-v", "--issue", "d"}, {"-v"}, false, false, "d", true},
        {{"--issue", "d", "-v", "x"}, {"-v", "x"}, false, false, "d", true},
        {{"--issue=d/e f"}, {}, false, false, "d/e f", true},
        {{"--issue", "a", "--issue", "b"}, {}, false, false, "b", true},
        {{"--issue", "--help"}, {}, false, false, "--help", true},
        {{"--word", "--help", "-v"}, {"--word", "-v"}, true, false, "", true},
        {{"--version", "--helpx", "-"}, {"--helpx", "-"}, false, true, "", true},
        {{"-v", "--issue"}, {}, false, false, "", false},
        {{"--issue="}, {}, false, false, "", false},
        {{"--issue", ""}, {}, false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The char pointers point into these strings' buffers, so storage must outlive args;
        // data() on a non-const string gives writable memory, as argv has.
        std::vector<std::string> storage = c.args;
        std::vector<char*> args;
        for (std::string& arg : storage)
            args.push_back(arg.data());
        StartOptions options;
        std::string error;
        // ASSERT ends the test on a wrong success flag, so the later checks never read a
        // half-filled result.
        ASSERT_EQ(take_start_options(&args, &options, &error), c.ok);
        if (!c.ok) {
            // Every failing row shares this one message; the remaining words and options are not
            // checked after a failure.
            EXPECT_EQ(error, "--issue needs a directory");
            continue;
        }
        // The call shrinks the vector in place; turning the pointers back into strings compares
        // contents, not addresses.
        EXPECT_EQ(std::vector<std::string>(args.begin(), args.end()), c.rest);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.version, c.version);
        EXPECT_EQ(options.issue_dir, c.issue_dir);
    }
}

// A row of the reader table; a null error means the call is expected to succeed.
struct ReaderCase {
    std::vector<std::string> args;
    std::vector<std::string> rest;
    Resampler resampler;
    int separation;
    int baud;
    const char* error; // null: taken
};

TEST(StartOptions, TheReadersChoicesAreTakenAndBadValuesRefused) {
    constexpr int UNSET = STEREO_SEPARATION_UNSET;
    // The bounds are inclusive: 300 and 115200 pass, 299 and 115201 fail. A leading "+", "50%", a
    // missing value and "Linear" in capitals are refused. A later --resampler overrides an earlier
    // one.
    const ReaderCase cases[] = {
        {{"-v", "--baud", "2400"}, {"-v"}, Resampler::UNSET, UNSET, 2400, nullptr},
        {{"--baud=300", "-v"}, {"-v"}, Resampler::UNSET, UNSET, 300, nullptr},
        {{"--baud", "115200"}, {}, Resampler::UNSET, UNSET, 115200, nullptr},
        {{"--resampler", "amiga", "--stereo-separation=0"}, {}, Resampler::AMIGA, 0, 0, nullptr},
        {{"--resampler=sinc", "--stereo-separation", "200"}, {}, Resampler::SINC, 200, 0, nullptr},
        {{"--resampler=none", "--resampler", "cubic"}, {}, Resampler::CUBIC, UNSET, 0, nullptr},
        {{"--baudx", "--baud=1200"}, {"--baudx"}, Resampler::UNSET, UNSET, 1200, nullptr},
        {{"--baud", "299"},
         {},
         Resampler::UNSET,
         UNSET,
         0,
         "--baud takes a line rate from 300 to 115200"},
        {{"--baud=115201"},
         {},
         Resampler::UNSET,
         UNSET,
         0,
         "--baud takes a line rate from 300 to 115200"},
        {{"--baud", "+2400"},
         {},
         Resampler::UNSET,
         UNSET,
         0,
         "--baud takes a line rate from 300 to 115200"},
        {{"--baud"}, {}, Resampler::UNSET, UNSET, 0, "--baud takes a line rate from 300 to 115200"},
        {{"--resampler", "Linear"},
         {},
         Resampler::UNSET,
         UNSET,
         0,
         "--resampler takes none, linear, cubic, sinc or amiga"},
        {{"--stereo-separation=201"},
         {},
         Resampler::UNSET,
         UNSET,
         0,
         "--stereo-separation takes a percentage from 0 to 200"},
        {{"--stereo-separation", "50%"},
         {},
         Resampler::UNSET,
         UNSET,
         0,
         "--stereo-separation takes a percentage from 0 to 200"},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // reader_options is global and take_start_options writes into it, so each case starts from
        // defaults rather than from the previous case's values.
        reader_options = ReaderOptions{};
        std::vector<std::string> storage = c.args;
        std::vector<char*> args;
        for (std::string& arg : storage)
            args.push_back(arg.data());
        StartOptions options;
        std::string error;
        ASSERT_EQ(take_start_options(&args, &options, &error), c.error == nullptr);
        if (c.error != nullptr) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        EXPECT_EQ(std::vector<std::string>(args.begin(), args.end()), c.rest);
        EXPECT_EQ(reader_options.resampler, c.resampler);
        EXPECT_EQ(reader_options.stereo_separation_percent, c.separation);
        EXPECT_EQ(reader_options.baud, c.baud);
    }
    // Leaves the global at defaults for any test that runs afterwards.
    reader_options = ReaderOptions{};
}

} // namespace
