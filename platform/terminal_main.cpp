// lucidawn: the reader in the user's terminal.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal.h"
#include "platform/window_choice.h"

int main(int argc, char** argv) {
    window_hand_over_if_asked(argc, argv);
    lucidawn_reset();
    terminal_start();
    pc_exit(lucidawn_main(argc, argv));
}
