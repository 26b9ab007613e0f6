#include "platform/start_options.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> args;
    std::vector<std::string> rest; // what the program is given
    bool help, version;
    std::string issue_dir;
    bool ok;
};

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
        std::vector<std::string> storage = c.args;
        std::vector<char*> args;
        for (std::string& arg : storage)
            args.push_back(arg.data());
        StartOptions options;
        std::string error;
        ASSERT_EQ(take_start_options(&args, &options, &error), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error, "--issue needs a directory");
            continue;
        }
        EXPECT_EQ(std::vector<std::string>(args.begin(), args.end()), c.rest);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.version, c.version);
        EXPECT_EQ(options.issue_dir, c.issue_dir);
    }
}

} // namespace
