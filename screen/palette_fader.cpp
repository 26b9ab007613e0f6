/*
 * Fades the DAC palette by moving a working copy of its 768 components one unit per step, toward
 * zero or toward the captured palette. Each step writes the copy to the DAC and waits step_ms.
 * capture_palette must run first, because the fades compare against captured_palette and its
 * totals. running_sum, recomputed each step, tells the loops when to stop. With no_vga_effects
 * set, fade_out and fade_in_staged do nothing, and fade_in just writes the captured palette.
 */
#include "screen/palette_fader.h"

#include "platform/pc.h"
#include "screen/console.h"

#include <cstring>

PaletteFader fader;

namespace {

// Which components of an entry a step moves.
enum ComponentSet : uint8_t { RED = 1, GREEN = 2, BLUE = 4, ALL = RED | GREEN | BLUE };
enum class Direction { DOWN, UP };

void fade_step(ComponentSet set, Direction direction, uint32_t step_ms) {
    fader.running_sum = 0;
    for (int i = 0; i < 768; i++) {
        // Components run red, green, blue per entry, so i % 3 picks the set bit. A RED step moves
        // and sums only components 0, 3, 6, and so on.
        if ((set & (1 << (i % 3))) == 0) {
            continue;
        }
        uint8_t& component = fader.working_palette[i];
        if (direction == Direction::DOWN) {
            if (component > 0) component--;
        } else if (component < fader.captured_palette[i]) {
            component++;
        }
        fader.running_sum = static_cast<uint16_t>(fader.running_sum + component);
    }
    pc_dac_write(fader.working_palette);
    delay_ms(step_ms);
}

} // namespace

void capture_palette() {
    pc_dac_read(fader.captured_palette);
    std::memcpy(fader.working_palette, fader.captured_palette, 768);
    uint16_t sums[3] = {};
    for (int i = 0; i < 768; i++) {
        sums[i % 3] = static_cast<uint16_t>(sums[i % 3] + fader.captured_palette[i]);
    }
    fader.captured_red_total = sums[0];
    fader.captured_green_total = sums[1];
    fader.captured_blue_total = sums[2];
    fader.captured_total = static_cast<uint16_t>(sums[0] + sums[1] + sums[2]);
}

void fade_out(uint32_t step_ms) {
    if (fader.no_vga_effects) {
        return;
    }
    // Repeats until every component is 0, so a largest component of 63 takes 63 steps of step_ms.
    do {
        fade_step(ALL, Direction::DOWN, step_ms);
    } while (fader.running_sum != 0);
}

void fade_in(uint32_t step_ms) {
    if (!fader.no_vga_effects) {
        do {
            fade_step(ALL, Direction::UP, step_ms);
        } while (!key_waiting() && fader.running_sum != fader.captured_total);
    }
    pc_dac_write(fader.captured_palette);
}

void fade_in_staged(uint32_t step_ms) {
    if (fader.no_vga_effects) {
        return;
    }
    // Red rises fully, then green, then blue; only the blue stage stops for a key.
    do {
        fade_step(RED, Direction::UP, step_ms);
    } while (fader.running_sum != fader.captured_red_total);
    do {
        fade_step(GREEN, Direction::UP, step_ms);
    } while (fader.running_sum < fader.captured_green_total);
    do {
        fade_step(BLUE, Direction::UP, step_ms);
    } while (!key_waiting() && fader.running_sum < fader.captured_blue_total);
    pc_dac_write(fader.captured_palette);
}

void hide_cursor() {
    // Changes only CURSOR_OFF_BIT and keeps the register's other bits.
    pc_cursor_start_write(pc_cursor_start_read() | CURSOR_OFF_BIT);
}

void restore_cursor() {
    pc_cursor_start_write(static_cast<uint8_t>(pc_cursor_start_read() & ~CURSOR_OFF_BIT));
}
