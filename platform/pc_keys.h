// The PC keyboard's key codes as the BIOS key buffer gives them: an ordinary
// key is one byte (its character), an extended key a 0 byte and then its scan
// code.
#pragma once

#include <cstdint>

// Ordinary keys.
constexpr uint8_t KEY_BACKSPACE = 8;
constexpr uint8_t KEY_TAB = 9;
constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_ESC = 27;

// Scan codes of extended keys.
constexpr uint8_t KEY_CTRL_2 = 0x03; // also Ctrl-@ and Ctrl-Space: a NUL typed
constexpr uint8_t KEY_F1 = 0x3B;     // F2 to F10 follow, up to 0x44
constexpr uint8_t KEY_F10 = 0x44;
constexpr uint8_t KEY_HOME = 0x47;
constexpr uint8_t KEY_UP = 0x48;
constexpr uint8_t KEY_PGUP = 0x49;
constexpr uint8_t KEY_LEFT = 0x4B;
constexpr uint8_t KEY_RIGHT = 0x4D;
constexpr uint8_t KEY_END = 0x4F;
constexpr uint8_t KEY_DOWN = 0x50;
constexpr uint8_t KEY_PGDN = 0x51;
constexpr uint8_t KEY_INSERT = 0x52;
constexpr uint8_t KEY_DELETE = 0x53;
constexpr uint8_t KEY_F11 = 0x85;
constexpr uint8_t KEY_F12 = 0x86;

// A key as an edition hands it to the PC: a byte, or a scan code after a 0.
struct DecodedKey {
    uint8_t code = 0;
    bool extended = false; // code is a scan code, read after a 0 byte
};
