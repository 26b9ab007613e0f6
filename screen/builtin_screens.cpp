/*
 * Copies built-in cell images into screen memory. The three full-screen images also reset the
 * window to the whole 80x25 screen, which homes its cursor.
 */
#include "screen/builtin_screens.h"

#include "screen/console.h"

void show_title_screen() {
    copy_to_screen(TitleImage.data(), TITLE_IMAGE_BYTES);
}

void show_main_menu_screen() {
    copy_to_screen(MainMenuImage.data(), FULL_SCREEN_IMAGE_BYTES);
    set_window(1, 1, 80, 25);
}

void show_tune_menu_screen() {
    copy_to_screen(TuneMenuImage.data(), FULL_SCREEN_IMAGE_BYTES);
    set_window(1, 1, 80, 25);
}

void show_closing_screen() {
    copy_to_screen(ClosingImage.data(), FULL_SCREEN_IMAGE_BYTES);
    set_window(1, 1, 80, 25);
}

void write_viewer_header() {
    // Each cell is two bytes, glyph then attribute, so 940 bytes give 470 cells. Each glyph goes
    // through write_char and wraps at the window edge like text.
    for (int i = 0; i < VIEWER_HEADER_BYTES; i += 2) {
        console.text_attr = ViewerHeaderStrip[i + 1];
        write_char(ViewerHeaderStrip[i]);
    }
}
