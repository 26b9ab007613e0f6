// --goto in a real terminal: the reader opens at the place, the way there is
// never drawn, and the notice about a place the issue lacks reaches the user
// once the terminal is given back, below the last screen.
#include "tests/e2e/tmux_session.h"
#include "tests/support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string bundled_issue() {
    std::string dir = make_temp_dir("places-issue");
    for (const char* name : {"ARTICLE.DAT", "PICS.DAT", "MUSIC_1.DAT", "MUSIC_2.DAT"})
        fs::copy_file(fs::path(LUCIDAWN_SOURCE_DIR) / "issue" / name, fs::path(dir) / name);
    return dir;
}

TEST(PlacesInTheTerminal, OpensAtThePlaceAndSaysWhereTheWayWentInstead) {
    if (!tmux_available()) GTEST_SKIP() << "no tmux";
    std::string dir = bundled_issue();
    // The same place through the headless edition: its screen's first row.
    HeadlessRun expected =
        run_headless(dir, "", {"--tune", "silence", "--goto", "article/19/line/30"});
    ASSERT_EQ(expected.rows.size(), 25u);
    std::string title_row = expected.rows[4]; // the header's title and author
    title_row.erase(title_row.find_last_not_of(' ') + 1);

    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(std::string(LUCIDAWN_TERMINAL_EXE) +
                               " --tune silence --goto article/19/line/30; echo EXIT=$?",
                           dir));
    ASSERT_TRUE(tmux.wait_for(title_row)) << tmux.capture();
    // Not a trace of the way: neither the banner nor the tune menu was drawn.
    std::string screen = tmux.capture();
    EXPECT_EQ(screen.find("DOS/4GW"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("silence"), std::string::npos) << screen;
    // The reader goes on from there: Esc leaves the article for the list.
    tmux.send_keys("Escape");
    ASSERT_TRUE(tmux.wait_for("Article Title")) << tmux.capture();
    tmux.send_keys("Escape");
    tmux.send_keys("Escape");
    ASSERT_TRUE(tmux.wait_for("EXIT=0", 30000)) << tmux.capture();
    EXPECT_TRUE(tmux.wait_for("lucidawn: no article 19 in this issue: went to article/"))
        << tmux.capture();
}

} // namespace
