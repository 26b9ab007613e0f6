/*
 * Pulls the start options out of the command line and carries out the ones that act before the
 * program runs. take_start_options walks the arguments, asking take_start_option about each one;
 * that handles --help, --version and --issue itself, then tries take_way_option for --goto and
 * --tune, and hands anything else to take_reader_option. Arguments that nothing claims are kept in
 * their order, and the parsed values land in one StartOptions.
 */
#include "platform/start_options.h"

#include "platform/build_config.h"
#include "platform/dos.h"
#include "platform/place_way.h"
#include "platform/printable.h"
#include "platform/reader_options.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The file every issue has; its absence means the folder holds no issue.
constexpr const char* ISSUE_MARKER = "ARTICLE.DAT";

std::string executable_directory() {
    char path[PATH_MAX];
    // readlink adds no terminating NUL, so one byte is held back and only length bytes are used; a
    // failure or an empty result means no directory.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string exe(path, static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    // The path up to the last slash; for an executable directly in / this is empty and so counts
    // as not found.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

StartOptionResult take_way_option(const std::vector<char*>& args, size_t* i,
                                  StartOptions* options) {
    const char* value = nullptr;
    // option_value already steps *i onto a separate value, and the ++*i at the end steps past it:
    // for "--tune 2" starting at 0, *i ends at 2; for "--tune=2", at 1.
    if (option_value(args, i, "--goto", &value)) {
        if (value == nullptr || *value == '\0') {
            options->error = "--goto needs a place";
            return StartOptionResult::MISSING_VALUE;
        }
        if (!parse_place(value, &options->goto_place)) {
            options->error = "--goto: no such place: " + printable(value) +
                             " (main, articles, article/N[/line/L], gallery, picture/N[/row/R])";
            return StartOptionResult::BAD_VALUE;
        }
    } else if (option_value(args, i, "--tune", &value)) {
        if (value == nullptr || *value == '\0') {
            options->error = "--tune needs 1, 2 or silence";
            return StartOptionResult::MISSING_VALUE;
        }
        if (!parse_tune_choice(value, &options->tune)) {
            options->error = "--tune: " + printable(value) + " is not 1, 2 or silence";
            return StartOptionResult::BAD_VALUE;
        }
    } else {
        // NOT_MINE leaves *i where it was for the next taker.
        return StartOptionResult::NOT_MINE;
    }
    ++*i;
    return StartOptionResult::TAKEN;
}

} // namespace

bool option_value(const std::vector<char*>& args, size_t* i, const char* name, const char** value) {
    const char* arg = args[*i];
    size_t length = std::strlen(name);
    // A prefix match alone is not enough: "--gotoX" fails the next two checks because the
    // character after the name is neither '=' nor the end.
    if (std::strncmp(arg, name, length) != 0) return false;
    if (arg[length] == '=') {
        *value = arg + length + 1;
        return true;
    }
    if (arg[length] != '\0') return false;
    *value = *i + 1 < args.size() ? args[++*i] : nullptr;
    return true;
}

const char* const START_OPTIONS_HELP =
    "  --goto PLACE  start at PLACE: main, articles, article/N[/line/L],\n"
    "                gallery, picture/N[/row/R] (article/1 is the\n"
    "                introduction)\n"
    "  --tune TUNE   choose the tune: 1, 2 or silence\n"
    "  --issue DIR   read the issue's data files from DIR\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

StartOptionResult take_start_option(const std::vector<char*>& args, size_t* i,
                                    StartOptions* options) {
    const char* arg = args[*i];
    if (std::strcmp(arg, "--help") == 0) {
        options->help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
        options->version = true;
    } else if (std::strncmp(arg, "--issue=", 8) == 0) {
        // "--issue=" with nothing after it leaves issue_dir empty and is refused as missing.
        options->issue_dir = arg + 8;
        options->error = "--issue needs a directory";
        if (options->issue_dir.empty()) return StartOptionResult::MISSING_VALUE;
    } else if (std::strcmp(arg, "--issue") == 0) {
        options->error = "--issue needs a directory";
        // With no following argument *i is not moved, and take_start_options stops at the refusal.
        if (*i + 1 >= args.size()) return StartOptionResult::MISSING_VALUE;
        options->issue_dir = args[++*i];
        if (options->issue_dir.empty()) return StartOptionResult::MISSING_VALUE;
    } else {
        StartOptionResult way = take_way_option(args, i, options);
        if (way != StartOptionResult::NOT_MINE) return way;
        // Whatever the reader's options make of the argument, NOT_MINE included, is the result.
        return take_reader_option(args, i, &options->error);
    }
    ++*i;
    return StartOptionResult::TAKEN;
}

bool take_start_options(std::vector<char*>* args, StartOptions* options, std::string* error) {
    std::vector<char*> rest;
    size_t i = 0;
    while (i < args->size()) {
        switch (take_start_option(*args, &i, options)) {
            case StartOptionResult::TAKEN: break;
            case StartOptionResult::MISSING_VALUE:
            case StartOptionResult::BAD_VALUE: *error = options->error; return false;
            // TAKEN options advance *i themselves; here the unclaimed argument is kept and i moved
            // by one.
            case StartOptionResult::NOT_MINE: rest.push_back(args->at(i++)); break;
        }
    }
    *args = std::move(rest);
    return true;
}

void begin_way_of_options(const StartOptions& options) {
    way_begin(options.goto_place, options.tune);
}

std::string installed_issue_directory() {
    std::string bindir = executable_directory();
    if (bindir.empty()) return {};
    std::string issue = bindir + "/" + LUCIDAWN_INSTALLED_ISSUE_FROM_BINDIR;
    // An installed issue counts only when its marker file is there; otherwise the search ends with
    // nothing.
    return dos_file_present(issue.c_str(), ISSUE_MARKER) ? issue : std::string();
}

bool enter_issue_directory(const StartOptions& options, std::string* error) {
    // An explicit --issue is entered without looking for the marker; only the fallbacks are
    // checked for it, the current directory before the installed one.
    std::string dir = options.issue_dir;
    if (dir.empty()) {
        if (dos_file_present(".", ISSUE_MARKER)) return true;
        dir = installed_issue_directory();
        if (dir.empty()) return true; // the program reports the missing files
    }
    if (chdir(dir.c_str()) != 0) {
        *error = "cannot enter " + printable(dir) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string version_text(const char* program_name) {
    return std::string(program_name) + " " + LUCIDAWN_VERSION + "\n";
}

int print_and_exit_code(const std::string& text) {
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // A short write or a failed flush gives 1; the flush is where buffered output reports its
    // write error.
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
