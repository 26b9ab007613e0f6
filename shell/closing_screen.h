// The farewell and credits under the closing logo, shown when the reader quits.
#pragma once

// Fades the closing screen in, pauses (unless "-v"), stops the music and gives
// the cursor back. Waits for no key; the program ends after it.
void run_closing_screen();
