/*
 * Runs the whole program headless in a fresh directory and checks what happens at start-up. The
 * banner screen appears, and without ARTICLE.DAT the program ends with runtime error 002 and exit
 * code 2. Only an exact "-v" as the first argument turns the fade off. The article file is found
 * whatever the case of its name.
 */
#include "tests/support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(Banner, MissingArticleFileEndsWithTheReport) {
    // The same failure and screen are expected with no arguments and with "-v".
    for (auto args : {std::vector<std::string>{}, std::vector<std::string>{"-v"}}) {
        SCOPED_TRACE(args.empty() ? "no switch" : "-v");
        std::string dir = make_temp_dir(args.empty() ? "plain" : "v");
        HeadlessRun run = run_headless(dir, "", args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_THAT(run.stdout_text,
                    testing::MatchesRegex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
        EXPECT_EQ(run.field("time_ms"), "4100");
        EXPECT_EQ(run.field("end"), "exit 2");
        EXPECT_EQ(run.field("cursor_visible"), "no");
        EXPECT_EQ(run.rows[0].substr(0, 45), "DOS/4GW Protected Mode Run-time  Version 1.98");
        EXPECT_EQ(run.rows[3], "this is a text-mode mag, fool!  who needs protected-mode?!" +
                                   std::string(22, ' '));
        EXPECT_EQ(run.rows[4].substr(0, 76),
                  "sorry about this.  run lucidawn with the \"-v\" switch to disable vga effects.");
        EXPECT_EQ(run.field("cursor"), "1 6");
        // The first two cells carry attribute 07, light grey on black.
        EXPECT_EQ(run.attr_rows[0].substr(0, 4), "0707");
    }
}

TEST(Banner, OnlyAnExactFirstArgumentSwitchesEffectsOff) {
    // The fade-out after the banner shows whether "-v" took effect: its steps
    // pause 20 ms each.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{}, false},          {{"-V"}, false}, {{"/v"}, false},
        {{"x", "-v"}, false}, {{"-v"}, true},  {{"-v", "x"}, true},
    };
    for (const auto& [args, off] : cases) {
        std::string dir = make_temp_dir("v");
        // An empty ARTICLE.DAT lets the run get past the missing-file failure, so the fade after
        // the banner takes place.
        write_file(dir + "/ARTICLE.DAT", "");
        HeadlessRun run = run_headless(dir, "", args);
        SCOPED_TRACE(testing::PrintToString(args));
        // "off" means the trace holds no "delay 20" line, the fade's per-step pause.
        EXPECT_EQ(run.trace.find("delay 20\n") == std::string::npos, off) << run.trace;
    }
}

TEST(Banner, ArticleFileIsFoundInAnyCase) {
    std::string dir = make_temp_dir("case");
    write_file(dir + "/article.dat", "");
    HeadlessRun run = run_headless(dir, "");
    // Exit code 2 is the missing-file ending, so any other code means the lower-case name was
    // opened.
    EXPECT_NE(run.exit_code, 2) << run.stdout_text;
    // The whole line: "open ARTICLE.DAT error 2" would be a failure.
    EXPECT_THAT(trace_events(run.trace), testing::Contains("open ARTICLE.DAT")) << run.trace;
}

} // namespace
