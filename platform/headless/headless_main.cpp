// lucidawn-headless: the reader against the emulated PC alone.
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "platform/start_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE = "usage: lucidawn-headless [--keys KEYS] [--stop-at MS] [--dump FILE] "
                              "[--png FILE] [--trace FILE] [--goto PLACE] [--tune TUNE] "
                              "[--issue DIR] [--] [ARG...]\n";

int usage() {
    std::fputs(USAGE, stderr);
    return EXIT_USAGE;
}

std::string help_text() {
    return std::string(USAGE) +
           "Runs the reader against an emulated PC alone, with scripted keys and a\n"
           "virtual clock. ARG... is the reader's own command line (-v, --issue DIR, ...).\n"
           "\n"
           "  --keys KEYS   key presses separated by blanks: a character (q, 2), a name\n"
           "                (enter esc up down left right home end pgup pgdn ins del\n"
           "                f1-f10 tab space backspace) or #NNN for the byte NNN; TOKEN@MS\n"
           "                types it when the virtual clock reaches MS\n"
           "  --stop-at MS  end the run when the virtual clock reaches MS, in a pause\n"
           "  --dump FILE   write the final screen, its attributes and the PC's state\n"
           "  --png FILE    write the final screen as a 720x400 PNG\n"
           "  --trace FILE  write one line per event with its virtual time\n" +
           START_OPTIONS_HELP + READER_OPTIONS_HELP +
           "\n"
           "With --goto or --tune the keys of KEYS follow the way there, and the virtual\n"
           "clock counts from the place.\n"
           "\n"
           "Exit status: the program's, or 0 when the run ended waiting for a key or at\n"
           "--stop-at; 64 for a usage error; 66 when the trace cannot be written or DIR\n"
           "entered.\n";
}

} // namespace

int main(int argc, char** argv) {
    lucidawn_reset();
    std::vector<char*> args(argv + 1, argv + argc);
    StartOptions options;
    size_t i = 0;
    while (i < args.size()) {
        std::string arg = args[i];
        if (arg == "--") {
            i++;
            break;
        }
        if (arg.rfind("--", 0) != 0) break;
        StartOptionResult start_option = take_start_option(args, &i, &options);
        if (start_option == StartOptionResult::BAD_VALUE) {
            std::fprintf(stderr, "lucidawn-headless: %s\n", options.error.c_str());
            return EXIT_USAGE;
        }
        if (start_option == StartOptionResult::MISSING_VALUE) return usage();
        if (start_option == StartOptionResult::TAKEN) continue;
        if (i + 1 >= args.size()) return usage();
        const char* value = args[i + 1];
        i += 2;
        if (arg == "--keys") {
            std::string error;
            if (!parse_scripted_keys(value, &headless.keys, &error)) {
                std::fprintf(stderr, "lucidawn-headless: %s\n", error.c_str());
                return EXIT_USAGE;
            }
        } else if (arg == "--stop-at") {
            char* end = nullptr;
            headless.stop_at_ms = std::strtoll(value, &end, 10);
            if (*value < '0' || *value > '9' || *end != '\0') return usage();
        } else if (arg == "--dump") {
            headless.dump_path = value;
        } else if (arg == "--png") {
            headless.png_path = value;
        } else if (arg == "--trace") {
            headless.trace = std::fopen(value, "w");
            if (headless.trace == nullptr) {
                std::fprintf(stderr, "lucidawn-headless: cannot write %s\n", value);
                return 66;
            }
        } else {
            return usage();
        }
    }
    // The reader's own command line takes the same options as lucidawn's.
    std::vector<char*> program_args(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    std::string error;
    if (!take_start_options(&program_args, &options, &error)) {
        std::fprintf(stderr, "lucidawn-headless: %s\n", error.c_str());
        return EXIT_USAGE;
    }
    if (options.help) return print_and_exit_code(help_text());
    if (options.version) return print_and_exit_code(version_text("lucidawn-headless"));
    if (!enter_issue_directory(options, &error)) {
        std::fprintf(stderr, "lucidawn-headless: %s\n", error.c_str());
        return EXIT_NO_INPUT;
    }
    program_args.insert(program_args.begin(), argv[0]);
    program_args.push_back(nullptr);
    begin_way_of_options(options);
    int code = lucidawn_main(static_cast<int>(program_args.size() - 1), program_args.data());
    pc_exit(code);
}
