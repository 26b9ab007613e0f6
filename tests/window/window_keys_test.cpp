#include "platform/window/window_keys.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct KeyCase {
    SDL_Keycode sym;
    uint16_t modifiers;
    WindowKeyAction action;
    uint8_t code; // for KEY
    bool extended;
};

// The same codes as the terminal edition's key decoder gives.
// clang-format off
const KeyCase KEY_CASES[] = {
    {SDLK_UP, 0, WindowKeyAction::KEY, 0x48, true},
    {SDLK_DOWN, 0, WindowKeyAction::KEY, 0x50, true},
    {SDLK_LEFT, 0, WindowKeyAction::KEY, 0x4B, true},
    {SDLK_RIGHT, 0, WindowKeyAction::KEY, 0x4D, true},
    {SDLK_PAGEUP, 0, WindowKeyAction::KEY, 0x49, true},
    {SDLK_PAGEDOWN, 0, WindowKeyAction::KEY, 0x51, true},
    {SDLK_HOME, 0, WindowKeyAction::KEY, 0x47, true},
    {SDLK_END, 0, WindowKeyAction::KEY, 0x4F, true},
    {SDLK_INSERT, 0, WindowKeyAction::KEY, 0x52, true},
    {SDLK_DELETE, 0, WindowKeyAction::KEY, 0x53, true},
    {SDLK_F1, 0, WindowKeyAction::KEY, 0x3B, true},
    {SDLK_F5, 0, WindowKeyAction::KEY, 0x3F, true},
    {SDLK_F10, 0, WindowKeyAction::KEY, 0x44, true},
    {SDLK_RETURN, 0, WindowKeyAction::KEY, 13, false},
    {SDLK_KP_ENTER, 0, WindowKeyAction::KEY, 13, false},
    {SDLK_ESCAPE, 0, WindowKeyAction::KEY, 27, false},
    {SDLK_BACKSPACE, 0, WindowKeyAction::KEY, 8, false},
    {SDLK_TAB, 0, WindowKeyAction::KEY, 9, false},
    {SDLK_F11, 0, WindowKeyAction::TOGGLE_FULLSCREEN, 0, false},
    {SDLK_RETURN, KMOD_LALT, WindowKeyAction::TOGGLE_FULLSCREEN, 0, false},
    {SDLK_KP_ENTER, KMOD_RALT, WindowKeyAction::TOGGLE_FULLSCREEN, 0, false},
    {SDLK_c, KMOD_LCTRL, WindowKeyAction::INTERRUPT, 0, false},
    // Printable keys come as text, so that the keyboard layout decides.
    {SDLK_a, 0, WindowKeyAction::NONE, 0, false},
    {SDLK_c, 0, WindowKeyAction::NONE, 0, false},
    {SDLK_SPACE, 0, WindowKeyAction::NONE, 0, false},
    {SDLK_LSHIFT, KMOD_LSHIFT, WindowKeyAction::NONE, 0, false},
    {SDLK_F12, 0, WindowKeyAction::NONE, 0, false},
};
// clang-format on

TEST(WindowKeys, KeyDownTable) {
    for (const KeyCase& c : KEY_CASES) {
        SCOPED_TRACE("key " + std::to_string(c.sym) + " modifiers " + std::to_string(c.modifiers));
        DecodedKey key{0xEE, false};
        ASSERT_EQ(window_key_down(c.sym, c.modifiers, &key), c.action);
        if (c.action != WindowKeyAction::KEY) continue;
        EXPECT_EQ(key.code, c.code);
        EXPECT_EQ(key.extended, c.extended);
    }
}

std::string text_bytes(std::string_view utf8) {
    return window_text_keys(utf8);
}

TEST(WindowKeys, TypedTextAsCodePage437) {
    EXPECT_EQ(text_bytes("q"), "q");
    EXPECT_EQ(text_bytes(" "), " ");
    EXPECT_EQ(text_bytes("Qz9"), "Qz9");
    EXPECT_EQ(text_bytes("\xC3\xA9"), "\x82");             // é
    EXPECT_EQ(text_bytes("\xC3\x9F\xC2\xA3"), "\xE1\x9C"); // ß £
    EXPECT_EQ(text_bytes("\xE2\x82\xAC"), "");             // € is not in the code page
    EXPECT_EQ(text_bytes("\xF0\x9F\x98\x80"), "");         // nor an emoji
    // Malformed sequences are left out, and what follows them still counts
    // (in octal, which ends after three digits).
    EXPECT_EQ(text_bytes("\303"), "");
    EXPECT_EQ(text_bytes("\200a"), "a");
    EXPECT_EQ(text_bytes("\342\202q\303\251"), "q\202");
    EXPECT_EQ(text_bytes("\300\257z"), "z"); // an overlong '/'
}

} // namespace
