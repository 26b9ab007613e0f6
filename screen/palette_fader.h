// Palette fades between screens, and the text cursor's visibility.
#pragma once

#include <cstdint>

struct PaletteFader {
    uint8_t captured_palette[768] = {};
    uint8_t working_palette[768] = {};
    uint16_t captured_total = 0;
    uint16_t captured_red_total = 0;
    uint16_t captured_green_total = 0;
    uint16_t captured_blue_total = 0;
    uint16_t running_sum = 0;
    bool no_vga_effects = false; // "-v": fades become instant changes
};

extern PaletteFader fader;

void capture_palette();
void fade_out(uint32_t step_ms);
void fade_in(uint32_t step_ms);
void fade_in_staged(uint32_t step_ms);
void hide_cursor();
void restore_cursor();
