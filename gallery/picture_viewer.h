// The picture viewer of the art gallery.
#pragma once

#include <string_view>

// Finds the picture whose index title is title in "PICS.DAT", draws it and lets
// the reader scroll it; leaves the screen faded out.
void show_picture(std::string_view title);
