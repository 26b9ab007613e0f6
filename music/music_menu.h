// The tune menu at start-up, and stopping the tune at the end.
#pragma once

extern bool music_playing;

void run_music_menu();
void stop_music();
