// The scrolling article viewer.
#pragma once

#include <string_view>

// Finds the article whose index title is title in file_name and shows it until
// the reader leaves; leaves the screen faded out.
void view_article(std::string_view title, const char* file_name);
