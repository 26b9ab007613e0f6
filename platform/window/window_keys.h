// SDL's key events as the PC's BIOS key codes, the same the terminal edition
// produces: ordinary keys as one byte, extended keys as 0 and a scan code.
#pragma once

#include "platform/pc_keys.h"

#include <SDL_keycode.h>
#include <string>
#include <string_view>

enum class WindowKeyAction : uint8_t {
    NONE,              // not a key of the PC (typed text comes as text)
    KEY,               // key holds the PC's key
    TOGGLE_FULLSCREEN, // F11, Alt+Enter
    INTERRUPT,         // Ctrl-C, as in the terminal edition
};

// A key press (or its repeat while held) in the window.
WindowKeyAction window_key_down(SDL_Keycode sym, uint16_t modifiers, DecodedKey* key);

// Typed text (UTF-8) as the code page 437 bytes it types; characters the
// code page lacks are left out.
std::string window_text_keys(std::string_view utf8);
