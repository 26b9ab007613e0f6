// lucidawn: the reader in the user's terminal.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    lucidawn_reset();
    terminal_start();
    pc_exit(lucidawn_main(argc, argv));
}
