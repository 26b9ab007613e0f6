// lucidawn: the reader in the user's terminal.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "platform/start_options.h"
#include "platform/terminal/terminal.h"
#include "platform/window_choice.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string help_text() {
    return std::string("usage: lucidawn [-v] [--issue DIR] [--goto PLACE] [--tune TUNE]\n"
                       "                [--window [--aspect]]\n"
                       "Reads an issue of the magazine in this terminal: the one in DIR, else the\n"
                       "one in the current directory, else the one installed with lucidawn.\n"
                       "\n"
                       "  -v            no palette fades (as the first of the other arguments)\n"
                       "  --window      read in a desktop window instead (lucidawn-window)\n"
                       "  --aspect      in the window, the 4:3 shape of a CRT\n") +
           START_OPTIONS_HELP + READER_OPTIONS_HELP +
           "\n"
           "Keys: arrows, PgUp/PgDn, Home/End to move, Enter to open, Esc to go back,\n"
           "F1 for help in an article, Ctrl-C to quit at once.\n"
           "Environment: MIDAS (sound options), LUCIDAWN_COLOR (truecolor or 256),\n"
           "SDL_AUDIODRIVER. See lucidawn(1).\n";
}

} // namespace

int main(int argc, char** argv) {
    // Everything here runs before the terminal's modes are touched, so that
    // --help and --version also work into a pipe.
    std::vector<char*> args(argv + 1, argv + argc);
    StartOptions options;
    std::string error;
    if (!take_start_options(&args, &options, &error)) {
        std::fprintf(stderr, "lucidawn: %s\nTry 'lucidawn --help'.\n", error.c_str());
        return EXIT_USAGE;
    }
    if (options.help) return print_and_exit_code(help_text());
    if (options.version) return print_and_exit_code(version_text("lucidawn"));
    window_hand_over_if_asked(argc, argv);
    if (!enter_issue_directory(options, &error)) {
        std::fprintf(stderr, "lucidawn: %s\n", error.c_str());
        return EXIT_NO_INPUT;
    }
    args.insert(args.begin(), argv[0]);
    args.push_back(nullptr);

    lucidawn_reset();
    terminal_start();
    begin_way_of_options(options);
    pc_exit(lucidawn_main(static_cast<int>(args.size() - 1), args.data()));
}
