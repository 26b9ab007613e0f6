// The tune menu at start-up, and stopping the tune at the end.
#pragma once

#include "music/sound_kit.h"

// True from the menu's start unless silence was chosen: a tune plays and
// stop_music must end it.
extern bool music_playing;
// The playing tune, kept until stop_music.
extern TuneHandle music_tune;

// Lets the reader choose a tune, silence or quitting (which ends the program),
// and starts the tune. Returns with the screen faded out, text_attr 7, the
// window the whole screen and the selection 0.
void run_music_menu();
// Stops the tune and closes the sound kit, if a tune plays.
void stop_music();
