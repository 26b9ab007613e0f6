/*
 * Reads the window edition's options out of the command line and, when --window is among them,
 * replaces the process with lucidawn-window from the same directory. window_hand_over_if_asked
 * only asks window_options whether to hand over, then passes the untouched argv on, so --window
 * itself reaches lucidawn-window, which takes it out again.
 */
#include "platform/window_choice.h"

#include "platform/printable.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

WindowOptions window_options(int argc, char** argv) {
    WindowOptions options;
    options.program_args.push_back(argv[0]);
    bool options_ended = false;
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        // Only the first "--" ends the options and is dropped; any later "--" is kept as the
        // reader's.
        if (!options_ended && arg == "--") {
            options_ended = true;
        } else if (!options_ended && arg == "--window") {
            options.window = true;
        } else if (!options_ended && arg == "--aspect") {
            options.crt_aspect = true;
        } else {
            options.program_args.push_back(argv[i]);
        }
    }
    options.program_args.push_back(nullptr);
    return options;
}

void window_hand_over_if_asked(int argc, char** argv) {
    if (!window_options(argc, argv).window) return;
    // Beside this very executable, not wherever PATH leads.
    char self[PATH_MAX];
    // One byte is kept free because readlink writes no terminating null.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path;
    if (length > 0) {
        self[length] = '\0';
        path = self;
        // The name after the last slash is replaced; with no slash, rfind's npos plus one is 0 and
        // the bare name remains.
        path = path.substr(0, path.rfind('/') + 1) + "lucidawn-window";
        execv(path.c_str(), argv);
    }
    // Reached only when readlink failed or execv returned; errno is saved before fprintf can
    // change it.
    int error = errno;
    std::fprintf(stderr, "lucidawn: cannot start the window edition %s: %s\n",
                 path.empty() ? "lucidawn-window" : printable(path).c_str(), std::strerror(error));
    std::exit(1);
}
