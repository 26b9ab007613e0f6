// lucidawn: the reader in the user's terminal.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/reader_help.h"
#include "platform/start_options.h"
#include "platform/terminal/terminal.h"
#include "platform/window_choice.h"

#include <cstdio>
#include <string>
#include <vector>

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
    if (options.help) return print_and_exit_code(reader_help_text());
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
