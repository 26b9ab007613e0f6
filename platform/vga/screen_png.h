// Pictures of the text screen saved as PNG, drawn by the VGA raster.
#pragma once

#include "platform/vga/vga_raster.h"

#include <string>

// Draws the emulated PC's screen as the VGA shows it (blinking cells in their
// lit phase, the cursor as its register says) and writes it to path; on
// failure returns false with a message.
bool write_screen_png(const std::string& path, std::string* error);

bool write_picture_png(const ScreenPicture& picture, const std::string& path, std::string* error);
