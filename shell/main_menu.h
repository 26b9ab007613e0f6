// The main menu: the four destinations over the main-menu picture.
#pragma once

#include <cstdint>

// Values of menu_cursor.selected when the main menu returns.
constexpr int16_t MENU_INTRODUCTION = 1;
constexpr int16_t MENU_ARTICLES = 2;
constexpr int16_t MENU_ART_GALLERY = 3;
constexpr int16_t MENU_QUIT = 4;
constexpr int16_t MAIN_MENU_ITEMS = 4;

// Redraws the entries over the picture already on the screen and reads keys
// until Enter or Esc; leaves the choice in menu_cursor.selected (Esc: quit).
// Expects last_key 0 and the whole-screen window on entry.
void run_main_menu();
