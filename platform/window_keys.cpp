#include "platform/window_keys.h"

namespace {

struct ExtendedKey {
    SDL_Keycode sym;
    uint8_t scan_code;
};

constexpr ExtendedKey EXTENDED_KEYS[] = {
    {SDLK_UP, 0x48},     {SDLK_DOWN, 0x50},     {SDLK_LEFT, 0x4B}, {SDLK_RIGHT, 0x4D},
    {SDLK_PAGEUP, 0x49}, {SDLK_PAGEDOWN, 0x51}, {SDLK_HOME, 0x47}, {SDLK_END, 0x4F},
    {SDLK_INSERT, 0x52}, {SDLK_DELETE, 0x53},   {SDLK_F1, 0x3B},   {SDLK_F2, 0x3C},
    {SDLK_F3, 0x3D},     {SDLK_F4, 0x3E},       {SDLK_F5, 0x3F},   {SDLK_F6, 0x40},
    {SDLK_F7, 0x41},     {SDLK_F8, 0x42},       {SDLK_F9, 0x43},   {SDLK_F10, 0x44},
};

// Keys that type a control byte; SDL sends no text for them.
struct ControlKey {
    SDL_Keycode sym;
    uint8_t byte;
};

constexpr ControlKey CONTROL_KEYS[] = {
    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},
};

} // namespace

WindowKeyAction window_key_down(SDL_Keycode sym, uint16_t modifiers, DecodedKey* key) {
    bool alt = modifiers & KMOD_ALT;
    bool ctrl = modifiers & KMOD_CTRL;
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))
        return WindowKeyAction::TOGGLE_FULLSCREEN;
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
    return WindowKeyAction::NONE;
}

void window_text_keys(std::string_view utf8, DecodedKeys* out) {
    // SDL's text is UTF-8 with no control bytes: the terminal's decoder reads
    // it as it reads a terminal's, code page 437 bytes out.
    KeyDecoder decoder;
    for (char c : utf8)
        key_decoder_feed(decoder, static_cast<uint8_t>(c), *out);
    key_decoder_flush(decoder, *out);
}
