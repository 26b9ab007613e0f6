/*
 * Shows the start-up tune menu, lets the reader pick one of its four lines, and acts on the
 * choice: it starts one of the two tunes through the sound kit, stays silent, or ends the program.
 * music_menu.playing and music_menu.tune carry the choice to stop_music, which ends the tune only
 * when one was started.
 */
#include "music/music_menu.h"

#include "platform/pc.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "shell/menu_cursor.h"

MusicMenu music_menu;

namespace {

constexpr int MENU_LINE_COUNT = 4;
constexpr int MENU_COLUMN = 5;
constexpr int FIRST_MENU_ROW = 20;
constexpr uint8_t LINE_ATTR = 7;
constexpr uint8_t SELECTED_LINE_ATTR = 31;

constexpr int CHOICE_SILENCE = 3;
constexpr int CHOICE_QUIT = 4;

// Each exactly 49 characters, so that a highlight covers the same cells on every line.
constexpr const char* MENU_LINES[MENU_LINE_COUNT] = {
    "  1.  first light -- vektor                      ",
    "  2.  amber phosphor -- vektor -- s3m            ",
    "  3.  silence                                    ",
    "  Q.  Quit - i'm already disgusted by this mag!  ",
};

void write_menu_line(int k, uint8_t attr) {
    // Line k goes on row 19 + k, so the four lines fill rows 20 to 23.
    move_cursor(MENU_COLUMN, FIRST_MENU_ROW - 1 + k);
    console.text_attr = attr;
    write_text(MENU_LINES[k - 1]);
}

void draw_menu() {
    fade_out(5);
    clear_window();
    show_tune_menu_screen();
    for (int k = 1; k <= MENU_LINE_COUNT; k++)
        write_menu_line(k, LINE_ATTR);
    fade_in(5);
}

void choose() {
    // The first key moves the selection without showing it.
    menu_cursor.selected = read_selection_key(menu_cursor.selected, MENU_LINE_COUNT);
    // Every line is redrawn on each key, which clears the previous highlight; only Enter leaves
    // the loop.
    do {
        menu_cursor.selected = read_selection_key(menu_cursor.selected, MENU_LINE_COUNT);
        for (int k = 1; k <= MENU_LINE_COUNT; k++)
            write_menu_line(k, menu_cursor.selected == k ? SELECTED_LINE_ATTR : LINE_ATTR);
        fade_in_staged(1);
    } while (menu_cursor.last_key != KEY_ENTER); // Esc and "q" confirm but do not leave
}

[[noreturn]] void quit_at_once() {
    fade_out(20);
    console.text_attr = 7;
    clear_window();
    fade_in(20);
    pc_exit(0);
}

void start_tune(int choice) {
    sound_set_defaults();
    sound_read_environment();
    sound_init();
    // Choice 1 or 2 picks TUNE_FILE_NAMES[0] or [1]. The defaults, then the MIDAS variable, then
    // sound_init must come in this order, because sound_init reads the settings the first two
    // leave.
    music_menu.tune = sound_play_tune(TUNE_FILE_NAMES[choice - 1], 0);
}

} // namespace

void run_music_menu() {
    // Set before the choice is made; only silence clears it, and quitting never returns here.
    music_menu.playing = true;
    draw_menu();
    choose();
    if (menu_cursor.selected == CHOICE_SILENCE) {
        music_menu.playing = false;
    } else if (menu_cursor.selected == CHOICE_QUIT) {
        quit_at_once();
    } else {
        start_tune(menu_cursor.selected);
    }
    fade_out(20);
    menu_cursor.selected = 0;
    console.text_attr = 7;
}

void stop_music() {
    if (!music_menu.playing) return;
    sound_stop_tune(music_menu.tune);
    sound_close();
    music_menu.playing = false;
    music_menu.tune = TuneHandle{};
}
