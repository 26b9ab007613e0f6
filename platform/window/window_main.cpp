// lucidawn-window: the reader in a desktop window (also lucidawn --window).
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "platform/start_options.h"
#include "platform/window/window.h"
#include "platform/window_choice.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The start and reader options' help follows the window's own lines.
std::string help_text() {
    return std::string(
               "usage: lucidawn-window [-v] [--aspect] [--issue DIR] [--goto PLACE] [--tune TUNE]\n"
               "Reads an issue of the magazine in a desktop window: the one in DIR, else\n"
               "the one in the current directory, else the one installed with it.\n"
               "\n"
               "  -v            no palette fades (as the first of the other arguments)\n"
               "  --aspect      the 4:3 shape of a CRT\n") +
           START_OPTIONS_HELP + READER_OPTIONS_HELP + "See lucidawn(1).\n";
}

} // namespace

int main(int argc, char** argv) {
    WindowOptions options = window_options(argc, argv);
    // The reader's own arguments, without argv[0] and the closing null.
    std::vector<char*> args(options.program_args.begin() + 1, options.program_args.end() - 1);
    StartOptions start;
    std::string error;
    // args is passed by address, so the options taken here can leave it changed for the reader.
    if (!take_start_options(&args, &start, &error)) {
        std::fprintf(stderr, "lucidawn-window: %s\n", error.c_str());
        // A bad option and a missing issue exit with different codes.
        return EXIT_USAGE;
    }
    // Help and version are printed before entering the issue directory or opening any window.
    if (start.help) return print_and_exit_code(help_text());
    if (start.version) return print_and_exit_code(version_text("lucidawn-window"));
    if (!enter_issue_directory(start, &error)) {
        std::fprintf(stderr, "lucidawn-window: %s\n", error.c_str());
        return EXIT_NO_INPUT;
    }
    // argv[0] and the closing null come back so args has the argc/argv shape lucidawn_main takes;
    // args.size() - 1 leaves out the null.
    args.insert(args.begin(), argv[0]);
    args.push_back(nullptr);

    // Before SDL or the audio start any thread, so that theirs inherit it.
    window_block_exit_signals();
    lucidawn_reset();
    window_frontend_start(options.crt_aspect);
    begin_way_of_options(start);
    // lucidawn_main's result becomes the code given to pc_exit.
    pc_exit(lucidawn_main(static_cast<int>(args.size() - 1), args.data()));
}
