/*
 * Builds the issue directory for the end-to-end tests and drives a running reader from the tune
 * menu to the main menu. make_issue writes a one-article ARTICLE.DAT, a one-picture PICS.DAT only
 * when pictures is set, and a real tune, then returns the directory. Both versions of
 * silence_to_main_menu wait for each screen's text, send its keys, and then wait for "art
 * gallery". On a timeout they return a failure that carries the current screen.
 */
#include "tests/e2e/e2e_issue.h"

#include "tests/support/test_support.h"

std::string make_issue(const char* name, bool pictures) {
    std::string dir = make_temp_dir(name);
    write_file(dir + "/ARTICLE.DAT", "\x9f Introduction\r\n\xa0 the editors\r\nhello\r\n\xa1\r\n");
    if (pictures)
        write_file(dir + "/PICS.DAT", "\x9f Picture\r\n\xa0 an artist\r\n--\r\nx\xa1\r\n");
    // The tune is copied from the source tree, so playback uses real data.
    write_file(dir + "/MUSIC_1.DAT", read_file(LUCIDAWN_SOURCE_DIR "/issue/MUSIC_1.DAT"));
    return dir;
}

namespace {

// The screens on the way, and the keys that leave each.
const char* const WAY_TO_MAIN_MENU[][2] = {
    {"silence", "\x1b[B\x1b[B\x1b[B\r"}, // the first key moves the bar unseen
    {"E L E C T R O N I C", "x"},
};
// These are the same keys as the second column of WAY_TO_MAIN_MENU, written as tmux send-keys
// names. The tmux version reads both tables by step number, so the two must stay in the same
// order.
const char* const TMUX_KEYS[] = {"Down Down Down Enter", "x"};

} // namespace

testing::AssertionResult silence_to_main_menu(const TmuxSession& tmux) {
    for (int step = 0; step < 2; step++) {
        if (!tmux.wait_for(WAY_TO_MAIN_MENU[step][0]))
            return testing::AssertionFailure() << "no " << WAY_TO_MAIN_MENU[step][0] << "\n"
                                               << tmux.capture();
        tmux.send_keys(TMUX_KEYS[step]);
    }
    if (!tmux.wait_for("art gallery"))
        return testing::AssertionFailure() << "no main menu\n" << tmux.capture();
    return testing::AssertionSuccess();
}

testing::AssertionResult silence_to_main_menu(PtyTerminal& term) {
    for (const auto& [shown, keys] : WAY_TO_MAIN_MENU) {
        if (!term.wait_for(shown))
            return testing::AssertionFailure() << "no " << shown << "\n" << term.screen_text();
        term.send(keys);
    }
    if (!term.wait_for("art gallery"))
        return testing::AssertionFailure() << "no main menu\n" << term.screen_text();
    return testing::AssertionSuccess();
}
