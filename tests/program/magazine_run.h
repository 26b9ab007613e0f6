// Whole runs of the reader on a small issue: fixture files, the keys that get
// past the tune menu, and screens compared with the built-in images.
#pragma once

#include "tests/support/test_support.h"

#include <cstdint>
#include <string>
#include <string_view>

constexpr const char* FIRST_ARTICLE_TITLE = "Welcome to issue one";
constexpr const char* SECOND_ARTICLE_TITLE = "Carrier lost";

// A fresh directory holding ARTICLE.DAT of three articles and, unless told
// otherwise, PICS.DAT of two pictures.
std::string make_magazine_dir(std::string_view name, bool with_pictures = true);

// Keys that choose silence in the tune menu, so that the next key is the title
// screen's: the first key moves the selection unseen (0 to 1), then 2, then 3
// confirmed.
inline const std::string SILENCE_KEYS = "down down down enter ";

// A row of a full-screen image, as the dump shows it: UTF-8 text and hex attributes.
std::string image_row_text(const uint8_t* image, int row);
std::string image_row_attrs(const uint8_t* image, int row);

// The attribute of each main-menu item in the dump, one hex digit each
// ("F888": the introduction highlighted).
std::string main_menu_looks(const HeadlessRun& run);
