// The terminal's replies to the start's queries as a slow remote link or an
// odd terminal brings them: cut by the end of the start's wait, or longer
// than that wait reads. They never become keys, and the palette's replies
// are taken however late they complete.
#include "tests/e2e/e2e_issue.h"
#include "tests/e2e/output_checks.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/test_support.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vterm.h>

namespace {

struct RepliesCase {
    const char* name;
    size_t prefix_bytes;   // a reply of another kind before the palette's
    size_t cut_at;         // the replies from this byte on come late...
    int tail_delay_ms = 0; // ...by this much
};

const RepliesCase CASES[] = {
    // The start waits 1 s: entry 7's reply is cut inside its colour, and its
    // rest, the other entries' and the cursor's come 0.8 s after that.
    {"SplitAcrossTheEndOfTheWait", 0, 7 * 26 + 15, 1800},
    // The same cut just after the reply's first byte, ESC, which alone could
    // be the Esc key...
    {"CutAfterAnEsc", 0, 7 * 26 + 1, 1800},
    // ...and inside the cursor's report, after the 16 entries' 422 bytes.
    {"CutInsideTheCursorReport", 0, 422 + 4, 1800},
    // A 3000-byte reply (a clipboard's), more than the start reads but less
    // than the longest one dropped whole.
    {"ThreeThousandBytes", 3000, 0, 0},
};

std::string clipboard_reply(size_t bytes) {
    std::string reply = "\x1b]52;c;";
    while (reply.size() + 2 < bytes)
        reply += "bHVjaWRhd24g"[reply.size() % 12];
    return reply + "\x1b\\";
}

// The tune menu's lines whose background is not black: highlighted by keys.
std::string highlighted_menu_lines(const PtyTerminal& term) {
    std::string lines;
    for (int row = 20; row <= 23; row++) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(term.screen, VTermPos{row - 1, 6}, &cell);
        VTermColor bg = cell.bg;
        vterm_screen_convert_color_to_rgb(term.screen, &bg);
        if (bg.rgb.red != 0 || bg.rgb.green != 0 || bg.rgb.blue != 0)
            lines += std::to_string(row) + " ";
    }
    return lines;
}

class LateReplies : public testing::TestWithParam<RepliesCase> {};

TEST_P(LateReplies, AreNeverKeysAndThePaletteIsStillTaken) {
    const RepliesCase& c = GetParam();
    std::string dir = make_issue("replies", false);
    PtyTerminal term;
    term.answers_palette = true;
    if (c.prefix_bytes > 0) term.reply_prefix = clipboard_reply(c.prefix_bytes);
    term.replies_cut_at = c.cut_at;
    term.tail_delay_ms = c.tail_delay_ms;
    ASSERT_TRUE(term.start(dir, {LUCIDAWN_TERMINAL_EXE, "-v"}, {"SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(term.wait_for("silence")) << term.screen_text();
    for (int waited = 0; waited < 5000 && !term.replies_held.empty(); waited += 50)
        term.pump(50);
    ASSERT_TRUE(term.replies_held.empty());
    term.read_until_quiet(1000); // what keys would have done has shown

    EXPECT_EQ(highlighted_menu_lines(term), "") << "keys reached the tune menu";
    EXPECT_EQ(term.bells, 0) << "keys filled the key buffer";
    // Drawn in the terminal's own colours: all 16 replies were taken.
    EXPECT_GE(term.palette_sets, 16);

    kill(term.pid, SIGTERM);
    EXPECT_EQ(term.wait_exit(), 128 + SIGTERM);
    EXPECT_TRUE(palette_given_back(term));
}

INSTANTIATE_TEST_SUITE_P(Cases, LateReplies, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<RepliesCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
