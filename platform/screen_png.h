// The text screen as a VGA shows it, drawn into a picture and saved as PNG:
// 9x16 pixel cells (720x400 for the whole screen), the 16 attribute colours
// from the DAC as it stands, blinking cells in their visible phase.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int SCREEN_CELL_WIDTH_PX = 9;
constexpr int SCREEN_CELL_HEIGHT_PX = 16;

struct ScreenPicture {
    int width_px = 0;
    int height_px = 0;
    std::vector<uint8_t> rgb; // red, green, blue per pixel, row-major
};

// Draws rows 1..row_count of screen cells (character, attribute, ...; 80 a row)
// with the colours of the 768-byte 6-bit DAC block.
ScreenPicture render_screen_cells(const uint8_t* cells, int row_count, const uint8_t* dac);

// Draws the emulated PC's screen with its DAC and writes it to path; on failure
// returns false with a message.
bool write_screen_png(const std::string& path, std::string* error);

bool write_picture_png(const ScreenPicture& picture, const std::string& path, std::string* error);
