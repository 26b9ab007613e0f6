// The tune menu at start-up, and stopping the tune at the end.
#pragma once

#include "music/sound_kit.h"

// The two tunes the menu offers, in the current directory.
constexpr const char* TUNE_FILE_NAMES[2] = {"MUSIC_1.DAT", "MUSIC_2.DAT"};

struct MusicMenu {
    // True from the menu's start unless silence was chosen: a tune plays and
    // stop_music must end it.
    bool playing = false;
    TuneHandle tune; // the playing tune, kept until stop_music
};

extern MusicMenu music_menu;

// Lets the reader choose a tune, silence or quitting (which ends the program),
// and starts the tune. Returns with the screen faded out, text_attr 7, the
// window the whole screen and the selection 0.
void run_music_menu();
// Stops the tune and closes the sound kit, if a tune plays.
void stop_music();
