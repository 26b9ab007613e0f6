// A screen for the VGA picture's tests: blanks in attribute 7 with the VGA's
// power-on palette, as the raster reads it.
#pragma once

#include "platform/vga/vga_raster.h"

#include <array>

struct BlankScreen {
    std::array<uint8_t, SCREEN_BYTES> cells{};
    std::array<uint8_t, DAC_BYTES> dac = DEFAULT_DAC;
    VgaText text;
    BlankScreen() {
        for (int i = 0; i < SCREEN_BYTES; i += 2) {
            cells[i] = ' ';
            cells[i + 1] = 0x07;
        }
        text.cells = cells.data();
        text.dac = dac.data();
    }
};
