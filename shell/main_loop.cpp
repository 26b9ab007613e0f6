#include "shell/main_loop.h"

#include "articles/article_viewer.h"
#include "articles/data_file.h"
#include "articles/title_index.h"
#include "music/music_menu.h"
#include "platform/pc.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "shell/closing_screen.h"
#include "shell/main_menu.h"
#include "shell/menu_cursor.h"
#include "shell/startup.h"
#include "shell/title_lists.h"
#include "shell/whereabouts.h"

namespace {

constexpr int INTRODUCTION_SLOT = 1; // the first article

void open_introduction() {
    fade_out(5);
    console.text_attr = 0;
    clear_window();
    now_on(PlaceScreen::ARTICLE, INTRODUCTION_SLOT);
    view_article(article_index.slots[INTRODUCTION_SLOT].title, ARTICLE_FILE_NAME);
}

} // namespace

void run_title_sequence() {
    fade_out(20);
    now_on(PlaceScreen::TUNE_MENU);
    run_music_menu();
    now_on(PlaceScreen::TITLE);
    clear_window();
    show_title_screen();
    fade_in(20);
    // Any key goes on. An extended key leaves its scan code in the buffer for
    // the main menu's first read, which takes it as an ordinary character.
    read_key();
    menu_cursor.selected = MENU_INTRODUCTION;
    fade_out(10);
    clear_window();
    load_article_index(startup.article_file);
    load_picture_index(PICTURE_FILE_NAME);
}

void run_main_loop() {
    bool show_menu_picture = true;
    for (;;) {
        if (show_menu_picture) show_main_menu_screen();
        fade_in(5);
        // The lists leave their entry number in selected; the menu starts from it.
        menu_cursor.confirmed = false;
        menu_cursor.last_key = 0;
        now_on(PlaceScreen::MAIN_MENU);
        run_main_menu();
        console.text_attr = 0;
        set_window(1, 1, 80, 25);
        switch (menu_cursor.selected) {
            case MENU_INTRODUCTION:
                open_introduction();
                show_menu_picture = true;
                break;
            case MENU_ARTICLES:
                // The list puts the menu picture back itself before it returns.
                run_article_list();
                show_menu_picture = false;
                break;
            case MENU_ART_GALLERY:
                run_gallery_list();
                show_main_menu_screen();
                show_menu_picture = false;
                break;
            case MENU_QUIT:
            default: // the menu returns nothing else
                now_on(PlaceScreen::CLOSING);
                run_closing_screen();
                pc_exit(0);
        }
    }
}
