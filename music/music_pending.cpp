// Stand-ins until the music subsystem arrives.
#include "music/music_menu.h"
#include "screen/console.h"
#include "screen/palette_fader.h"

bool music_playing = false;

void run_music_menu() {
    fade_out(20);
    console.text_attr = 7;
}

void stop_music() {}
