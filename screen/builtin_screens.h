// The pictures the program carries inside itself, and their show operations.
#pragma once

#include <array>
#include <cstdint>

constexpr int TITLE_IMAGE_BYTES = 2080;
constexpr int FULL_SCREEN_IMAGE_BYTES = 4000;
constexpr int VIEWER_HEADER_BYTES = 940;

extern const std::array<uint8_t, TITLE_IMAGE_BYTES> TitleImage;
extern const std::array<uint8_t, FULL_SCREEN_IMAGE_BYTES> MainMenuImage;
extern const std::array<uint8_t, FULL_SCREEN_IMAGE_BYTES> TuneMenuImage;
extern const std::array<uint8_t, FULL_SCREEN_IMAGE_BYTES> ClosingImage;
extern const std::array<uint8_t, VIEWER_HEADER_BYTES> ViewerHeaderStrip;

void show_title_screen();
void show_main_menu_screen();
void show_tune_menu_screen();
void show_closing_screen();
// Writes the strip's cells through the console at the cursor; leaves text_attr 0x0F.
void write_viewer_header();
