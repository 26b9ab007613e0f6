#include "platform/pc.h"

#include "platform/frontend.h"
#include "platform/place_way.h"

#include <algorithm>
#include <cstring>

EmulatedPc pc;

// clang-format off
const uint8_t VGA_COLOR_DAC_ENTRY[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
// clang-format on

namespace {

// The mode set loads the EGA-compatible 64-colour set into entries 0-63; each
// index bit is one component bit, primary (2/3 of full) or secondary (1/3).
// Text mode never shows entries 64-255; they start black.
constexpr std::array<uint8_t, DAC_BYTES> make_default_dac() {
    std::array<uint8_t, DAC_BYTES> dac{};
    for (int i = 0; i < 64; i++) {
        // Index bits: 5 r, 4 g, 3 b (secondary), 2 R, 1 G, 0 B (primary).
        dac[i * 3] = static_cast<uint8_t>(((i >> 2) & 1) * 42 + ((i >> 5) & 1) * 21);
        dac[i * 3 + 1] = static_cast<uint8_t>(((i >> 1) & 1) * 42 + ((i >> 4) & 1) * 21);
        dac[i * 3 + 2] = static_cast<uint8_t>(((i >> 0) & 1) * 42 + ((i >> 3) & 1) * 21);
    }
    return dac;
}

void clear_screen_memory() {
    for (int i = 0; i < SCREEN_BYTES; i += 2) {
        pc.screen[i] = ' ';
        pc.screen[i + 1] = 0x07;
    }
}

} // namespace

const std::array<uint8_t, DAC_BYTES> DEFAULT_DAC = make_default_dac();

void pc_reset() {
    pc = EmulatedPc{};
    clear_screen_memory();
    std::memcpy(pc.dac, DEFAULT_DAC.data(), DAC_BYTES);
}

void pc_push_key_byte(uint8_t byte) {
    KeyBuffer& k = pc.keys;
    if (k.count == KEY_BUFFER_BYTES) {
        pc_beep();
        return;
    }
    k.bytes[(k.head + k.count) % KEY_BUFFER_BYTES] = byte;
    k.count++;
}

void pc_push_extended_key(uint8_t scan_code) {
    // Both bytes or neither, so that a full buffer never splits a key.
    if (pc.keys.count > KEY_BUFFER_BYTES - 2) {
        pc_beep();
        return;
    }
    pc_push_key_byte(0);
    pc_push_key_byte(scan_code);
}

// On the way to a place the host is neither shown the screen nor asked for
// keys: those the reader types meanwhile wait in the host for the place.
uint8_t pc_read_key_byte() {
    if (pc.keys.count == 0 && !way_is_virtual()) {
        frontend_poll_keys();
    }
    while (pc.keys.count == 0) {
        if (way_take_key_wait()) continue;
        frontend_present();
        frontend_wait_for_key();
    }
    KeyBuffer& k = pc.keys;
    uint8_t byte = k.bytes[k.head];
    k.head = (k.head + 1) % KEY_BUFFER_BYTES;
    k.count--;
    return byte;
}

bool pc_key_available() {
    if (pc.keys.count == 0 && !way_is_virtual()) {
        frontend_poll_keys();
    }
    return pc.keys.count > 0;
}

void pc_delay_ms(uint32_t ms) {
    if (ms == 0) {
        return;
    }
    if (way_take_pause(ms)) return;
    frontend_present();
    frontend_pause_ms(ms);
}

uint64_t pc_now_ms() {
    return frontend_now_ms();
}

void pc_copy_to_screen(const uint8_t* cells, size_t byte_count) {
    std::memcpy(pc.screen, cells, std::min<size_t>(byte_count, SCREEN_BYTES));
    if (byte_count >= SCREEN_BYTES) {
        pc.screen_replaced = true;
        if (!way_is_virtual()) frontend_present();
    }
}

void pc_scroll_up(int left, int top, int right, int bottom, uint8_t attr) {
    for (int row = top; row < bottom; row++) {
        std::memmove(pc_cell(left, row), pc_cell(left, row + 1), (right - left + 1) * 2);
    }
    for (int column = left; column <= right; column++) {
        uint8_t* cell = pc_cell(column, bottom);
        cell[0] = ' ';
        cell[1] = attr;
    }
    if (left != 1 || right != SCREEN_COLUMNS) {
        return;
    }
    // Remember full-width scrolls of one region so the terminal can mirror them;
    // once regions are mixed (-1) they stay so until the next present.
    if (pc.pending_scroll_lines < 0) {
        return;
    }
    if (pc.pending_scroll_lines == 0 ||
        (pc.pending_scroll_top == top && pc.pending_scroll_bottom == bottom)) {
        pc.pending_scroll_top = top;
        pc.pending_scroll_bottom = bottom;
        pc.pending_scroll_lines++;
    } else {
        pc.pending_scroll_lines = -1; // mixed regions: repaint instead
    }
}

void pc_set_cursor_position(int column, int row) {
    pc.cursor_column = column;
    pc.cursor_row = row;
}

void pc_dac_read(uint8_t* out768) {
    std::memcpy(out768, pc.dac, DAC_BYTES);
}

void pc_dac_write(const uint8_t* in768) {
    std::memcpy(pc.dac, in768, DAC_BYTES);
    pc.dac_changed = true;
    pc_trace("dac_write");
}

uint8_t pc_cursor_start_read() {
    return pc.cursor_start;
}

void pc_cursor_start_write(uint8_t value) {
    pc.cursor_start = value;
}

void pc_set_text_mode() {
    clear_screen_memory();
    std::memcpy(pc.dac, DEFAULT_DAC.data(), DAC_BYTES);
    pc.dac_changed = true;
    pc.screen_replaced = true;
    pc.cursor_start = CURSOR_START_DEFAULT;
    pc_set_cursor_position(1, 1);
    pc.pending_scroll_lines = -1;
    pc_trace("set_text_mode");
}

void pc_beep() {
    pc.beeps++;
    pc_trace("beep");
    frontend_beep();
}

void pc_trace(std::string_view event) {
    frontend_trace(event);
}

void pc_write_stdout(std::string_view text) {
    frontend_write_stdout(text);
}

void pc_exit(int code) {
    frontend_exit(code);
}
