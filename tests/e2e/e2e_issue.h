// The end-to-end tests' issue (one short article, one picture if asked for, a
// real tune) and the way from the tune menu to its main menu.
#pragma once

#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/tmux_session.h"

#include <gtest/gtest.h>
#include <string>

std::string make_issue(const char* name, bool pictures);

// The reader with its sound written to audio.raw, in real time.
constexpr const char* PLAYER =
    "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=audio.raw " LUCIDAWN_TERMINAL_EXE " -v";

// Chooses silence in the tune menu and passes the title screen.
testing::AssertionResult silence_to_main_menu(const TmuxSession& tmux);
testing::AssertionResult silence_to_main_menu(PtyTerminal& term);
