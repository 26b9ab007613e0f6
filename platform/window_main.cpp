// lucidawn-window: the reader in a desktop window (also lucidawn --window).
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/window.h"
#include "platform/window_choice.h"

int main(int argc, char** argv) {
    WindowOptions options = window_options(argc, argv);
    // Before SDL or the audio start any thread, so that theirs inherit it.
    window_block_exit_signals();
    lucidawn_reset();
    window_frontend_start(options.crt_aspect);
    pc_exit(lucidawn_main(static_cast<int>(options.program_args.size() - 1),
                          options.program_args.data()));
}
