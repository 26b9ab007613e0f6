// Helpers shared by the tests: a fresh emulated PC, reading the screen, and
// whole runs of lucidawn-headless on fixture directories.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A fresh machine and console, with the keys of a --keys script queued.
void reset_machine(std::string_view keys = "");

// The characters of screen row (from 1), columns from..to, as raw bytes.
std::string screen_text(int row, int from_column = 1, int to_column = 80);
uint8_t screen_attr(int column, int row);

struct HeadlessRun {
    int exit_code = -1;
    std::string stdout_text;
    std::string dump;  // the dump file
    std::string trace; // the trace file
    // The dump's parts.
    std::vector<std::string> rows;                  // 25 rows of UTF-8 text
    std::vector<std::string> attr_rows;             // 25 rows of 160 hex digits
    std::string field(std::string_view name) const; // "cursor", "time_ms", ...
};

// The parts of a dump file: 25 rows of UTF-8 text, 25 rows of attributes.
void split_dump(const std::string& dump, std::vector<std::string>* rows,
                std::vector<std::string>* attr_rows);
// A "name: value" line of a dump ("cursor", "time_ms", ...), or "".
std::string dump_field(const std::string& dump, std::string_view name);
// The events of a trace, in order, without their virtual times.
std::vector<std::string> trace_events(const std::string& trace);
// The pauses of a trace, in order, as their millisecond texts.
std::vector<std::string> delays_in(const std::string& trace);
// The shared corpus of real-world files (sub is "ans" or "mod") under
// LUCIDAWN_CORPUS_DIR (the scripts set it), or "" when it is absent.
std::string corpus_dir(std::string_view sub);

struct CommandRun {
    int exit_code = -1;
    std::string stdout_text;
    std::string stderr_text;
};

// Runs executable with args in directory dir, standard input empty; a run
// that could hang is killed after timeout_s seconds (0: never) and then exits
// with 137.
CommandRun run_command(const std::string& dir, const std::string& executable,
                       const std::vector<std::string>& args, int timeout_s = 0);

// Runs lucidawn-headless in directory dir with --keys keys, its own
// headless_args and the given program arguments; a run that could hang is
// killed after timeout_s seconds (0: never) and then exits with 137.
HeadlessRun run_headless(const std::string& dir, const std::string& keys,
                         const std::vector<std::string>& program_args = {}, int timeout_s = 0,
                         const std::vector<std::string>& headless_args = {});

// s as one word for sh, whatever it holds.
std::string shell_quote(const std::string& s);

// A fresh empty directory under the test's temporary directory.
std::string make_temp_dir(std::string_view name);
void write_file(const std::string& path, std::string_view bytes);
std::string read_file(const std::string& path);
