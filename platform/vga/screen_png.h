// Pictures of the text screen saved as PNG, drawn by the VGA raster.
#pragma once

#include "platform/vga/vga_raster.h"

#include <cstdio>
#include <string>

// Draws the emulated PC's screen as the VGA shows it (blinking cells in their
// lit phase, the cursor as its register says) and writes it to path; on
// failure returns false with a message.
bool write_screen_png(const std::string& path, std::string* error);

bool write_picture_png(const ScreenPicture& picture, const std::string& path, std::string* error);

// The same into a file already open for writing, left open (its errors are
// for the caller's fclose to find too); on failure false with the reason.
bool write_screen_png_to(FILE* file, std::string* error);
bool write_picture_png_to(const ScreenPicture& picture, FILE* file, std::string* error);
