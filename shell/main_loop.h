// From the banner on: the tune menu, the title screen, the title indexes, then
// the main menu and its destinations until the reader quits.
#pragma once

// Tune menu, title screen until a key, both title indexes loaded.
void run_title_sequence();
// Main menu and dispatch; ends the program after the closing screen.
[[noreturn]] void run_main_loop();
