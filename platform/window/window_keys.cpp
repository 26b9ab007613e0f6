/*
 * Turns an SDL key press into what the PC should do with it: a fullscreen toggle, an interrupt, a
 * BIOS key, or nothing, tested in that order so F11, Alt+Enter and Ctrl-C never reach the PC.
 * Extended keys come from one table as scan codes flagged extended, control keys from another as
 * single bytes, while typed text takes window_text_keys instead.
 */
#include "platform/window/window_keys.h"

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace {

struct ExtendedKey {
    SDL_Keycode sym;
    uint8_t scan_code;
};

// F2 to F9 follow KEY_F1 in steps of one; F10 has its own constant.
constexpr ExtendedKey EXTENDED_KEYS[] = {
    {SDLK_UP, KEY_UP},         {SDLK_DOWN, KEY_DOWN},   {SDLK_LEFT, KEY_LEFT},
    {SDLK_RIGHT, KEY_RIGHT},   {SDLK_PAGEUP, KEY_PGUP}, {SDLK_PAGEDOWN, KEY_PGDN},
    {SDLK_HOME, KEY_HOME},     {SDLK_END, KEY_END},     {SDLK_INSERT, KEY_INSERT},
    {SDLK_DELETE, KEY_DELETE}, {SDLK_F1, KEY_F1},       {SDLK_F2, KEY_F1 + 1},
    {SDLK_F3, KEY_F1 + 2},     {SDLK_F4, KEY_F1 + 3},   {SDLK_F5, KEY_F1 + 4},
    {SDLK_F6, KEY_F1 + 5},     {SDLK_F7, KEY_F1 + 6},   {SDLK_F8, KEY_F1 + 7},
    {SDLK_F9, KEY_F1 + 8},     {SDLK_F10, KEY_F10},
};

// Keys that type a control byte; SDL sends no text for them.
struct ControlKey {
    SDL_Keycode sym;
    uint8_t byte;
};

constexpr ControlKey CONTROL_KEYS[] = {
    {SDLK_RETURN, KEY_ENTER},        {SDLK_KP_ENTER, KEY_ENTER}, {SDLK_ESCAPE, KEY_ESC},
    {SDLK_BACKSPACE, KEY_BACKSPACE}, {SDLK_TAB, KEY_TAB},
};

} // namespace

WindowKeyAction window_key_down(SDL_Keycode sym, uint16_t modifiers, DecodedKey* key) {
    bool alt = modifiers & KMOD_ALT;
    bool ctrl = modifiers & KMOD_CTRL;
    // Alt+Enter is tested before the control table, so with Alt held Enter toggles rather than
    // typing a key.
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))
        return WindowKeyAction::TOGGLE_FULLSCREEN;
    // Other Ctrl combinations fall through to the tables by sym alone, so Ctrl with an arrow types
    // the plain arrow.
    if (ctrl && sym == SDLK_c) return WindowKeyAction::INTERRUPT;
    for (const ExtendedKey& k : EXTENDED_KEYS) {
        if (k.sym == sym) {
            *key = {k.scan_code, true};
            return WindowKeyAction::KEY;
        }
    }
    for (const ControlKey& k : CONTROL_KEYS) {
        if (k.sym == sym) {
            *key = {k.byte, false};
            return WindowKeyAction::KEY;
        }
    }
    // *key is written only when KEY is returned; here it is left as it was.
    return WindowKeyAction::NONE;
}

std::string window_text_keys(std::string_view utf8) {
    // SDL's text is UTF-8 with no control bytes.
    return cp437_from_utf8(utf8);
}
