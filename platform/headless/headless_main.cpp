// lucidawn-headless: the reader against the emulated PC alone.
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/printable.h"
#include "platform/reader_options.h"
#include "platform/start_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* USAGE = "usage: lucidawn-headless [--keys KEYS] [--stop-at MS] [--dump FILE] "
                              "[--png FILE] [--trace FILE] [--goto PLACE] [--tune TUNE] "
                              "[--issue DIR] [--] [ARG...]\n";

// EXIT_USAGE is the code the help text gives for a usage error, 64.
int usage() {
    std::fputs(USAGE, stderr);
    return EXIT_USAGE;
}

int unknown_option(const std::string& option) {
    std::fprintf(stderr, "lucidawn-headless: unknown option %s\n", printable(option).c_str());
    return usage();
}

// The files named on the command line, opened before the run in the folder
// the command was started in (start_folder), whichever folder the issue is
// read from.
struct OutputNames {
    // A null name means the option was not given, and no file is opened for it.
    const char* dump = nullptr;
    const char* png = nullptr;
    const char* trace = nullptr;
};

// Opens each named output in turn into headless's fields; the first failure prints its message and
// returns false without trying the outputs after it.
bool open_outputs(const OutputNames& names, int start_folder) {
    struct Output {
        const char* name;
        FILE** file;
        std::string* kept_name;
    };
    const Output outputs[] = {{names.dump, &headless.dump, &headless.dump_name},
                              {names.png, &headless.png, &headless.png_name},
                              {names.trace, &headless.trace, &headless.trace_name}};
    for (const Output& output : outputs) {
        std::string error;
        if (output.name != nullptr && !open_headless_output(start_folder, output.name, output.file,
                                                            output.kept_name, &error)) {
            std::fprintf(stderr, "lucidawn-headless: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

// Only the options that take a value belong here; --goto, --tune, --issue and the other start
// options are taken earlier by take_start_option.
bool is_headless_option(const std::string& arg) {
    return arg == "--keys" || arg == "--stop-at" || arg == "--dump" || arg == "--png" ||
           arg == "--trace";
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
           "clock counts from the place. Relative FILEs are taken from the current\n"
           "folder, not from DIR.\n"
           "\n"
           "Exit status: the program's, or 0 when the run ended waiting for a key or at\n"
           "--stop-at; 64 for a usage error; 66 when DIR cannot be entered; 73 when a\n"
           "FILE cannot be written.\n";
}

} // namespace

int main(int argc, char** argv) {
    lucidawn_reset();
    std::vector<char*> args(argv + 1, argv + argc);
    StartOptions options;
    OutputNames outputs;
    size_t i = 0;
    // Options stop at "--" or at the first argument that does not begin with "--", so "-v" and
    // everything after it pass to the reader.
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
        // take_start_option moves i itself when it takes an option, so the loop goes on without
        // moving it again.
        if (start_option == StartOptionResult::TAKEN) continue;
        if (!is_headless_option(arg)) return unknown_option(arg);
        // Each of the five headless options needs a value; a missing one is a usage error.
        if (i + 1 >= args.size()) return usage();
        const char* value = args[i + 1];
        i += 2;
        if (arg == "--keys") {
            std::string error;
            // A repeated --keys adds its keys after those already given.
            if (!parse_scripted_keys(value, &headless.keys, &error)) {
                std::fprintf(stderr, "lucidawn-headless: %s\n", error.c_str());
                return EXIT_USAGE;
            }
        } else if (arg == "--stop-at") {
            char* end = nullptr;
            headless.stop_at_ms = std::strtoll(value, &end, 10);
            // The value must begin with a digit and end where strtoll stops, so "", "-5" and
            // "10ms" are refused; a negative stop_at_ms, meaning never, comes only from the start
            // value.
            if (*value < '0' || *value > '9' || *end != '\0') return usage();
        } else if (arg == "--dump") {
            outputs.dump = value;
        } else if (arg == "--png") {
            outputs.png = value;
        } else {
            outputs.trace = value;
        }
    }
    // The reader's own command line takes the same options as lucidawn's.
    std::vector<char*> program_args(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    std::string error;
    // Start options may also stand among the reader's own arguments; a bad one is a usage error,
    // like one given before them.
    if (!take_start_options(&program_args, &options, &error)) {
        std::fprintf(stderr, "lucidawn-headless: %s\n", error.c_str());
        return EXIT_USAGE;
    }
    // Help and version are answered before any folder is entered or file created.
    if (options.help) return print_and_exit_code(help_text());
    if (options.version) return print_and_exit_code(version_text("lucidawn-headless"));
    // The starting folder is held open across the change into the issue's:
    // no file is made when the issue cannot be entered, and a relative name
    // needs no path built from getcwd (which a long or deleted folder defeats).
    int start_folder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    // When the issue folder cannot be entered the run stops before any output file exists, with
    // EXIT_NO_INPUT, 66 in the help text.
    if (!enter_issue_directory(options, &error)) {
        std::fprintf(stderr, "lucidawn-headless: %s\n", error.c_str());
        return EXIT_NO_INPUT;
    }
    // The outputs are opened against start_folder after the change of folder; if "." could not be
    // opened, start_folder is -1 and open_headless_output reports that.
    if (!open_outputs(outputs, start_folder)) return EXIT_CANT_CREATE;
    if (start_folder >= 0) close(start_folder);
    // argv[0] goes back in front and a null pointer after, so the reader gets an argv in the usual
    // form; the argc passed leaves the null pointer out.
    program_args.insert(program_args.begin(), argv[0]);
    program_args.push_back(nullptr);
    begin_way_of_options(options);
    int code = lucidawn_main(static_cast<int>(program_args.size() - 1), program_args.data());
    // pc_exit does not return: the run ends through frontend_exit, which writes the outputs and
    // picks the exit code.
    pc_exit(code);
}
