// The options every executable takes beside the program's own command line:
// --help, --version, --issue DIR, --goto PLACE and --tune CHOICE. The frontends' main()s handle
// them before the program starts, so the program sees only the arguments left over.
#pragma once

#include "platform/place.h"

#include <string>
#include <vector>

struct StartOptions {
    bool help = false;
    bool version = false;
    std::string issue_dir; // empty: no --issue
    Place goto_place;      // kind NONE: no --goto
    TuneChoice tune = TuneChoice::NONE;
    std::string error; // why the last option refused was refused (BAD_VALUE)
};

enum class StartOptionResult { NOT_MINE, TAKEN, MISSING_VALUE, BAD_VALUE };

// Takes the option at args[*i] (with its value, advancing *i past it) when it
// is one of ours, the reader's choices (reader_options.h) included;
// options->error says what is wrong when it is refused.
StartOptionResult take_start_option(const std::vector<char*>& args, size_t* i,
                                    StartOptions* options);

// Whether args[*i] is --NAME VALUE or --NAME=VALUE (advancing *i past a
// separate value); *value is null when the value is missing.
bool option_value(const std::vector<char*>& args, size_t* i, const char* name, const char** value);

// Removes our options from args wherever they stand and keeps the rest in
// order. False with *error when an option lacks its value or has a bad one.
bool take_start_options(std::vector<char*>* args, StartOptions* options, std::string* error);

// Starts the way to the place and the tune the options name (platform/place_way.h).
void begin_way_of_options(const StartOptions& options);

// Makes the issue's folder the current directory: --issue DIR; else the
// current directory when it holds the issue; else the issue installed beside
// the executable, when there is one. False with *error when DIR cannot be
// entered. A folder without the data files is left for the program to report.
bool enter_issue_directory(const StartOptions& options, std::string* error);

// The folder of the issue installed beside the running executable, found
// through /proc/self/exe; empty when there is none.
std::string installed_issue_directory();

// "NAME VERSION\n".
std::string version_text(const char* program_name);

// Writes text (help, version) to standard output; the exit code: 0, or 1 when
// it could not be written.
int print_and_exit_code(const std::string& text);

// The exit codes of a bad command line and of an issue folder that cannot be
// entered (sysexits.h's EX_USAGE and EX_NOINPUT).
constexpr int EXIT_USAGE = 64;
constexpr int EXIT_NO_INPUT = 66;

// The lines about --issue, --goto, --tune, --help and --version for each
// executable's usage.
extern const char* const START_OPTIONS_HELP;
