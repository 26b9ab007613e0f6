// The headless frontend: the emulated PC alone, with scripted keys and a
// virtual clock, for tests and scripted runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct ScriptedKey {
    uint8_t bytes[2] = {};
    int byte_count = 0;
    int64_t at_ms = -1; // typed when the virtual clock reaches it; -1: when a key is awaited
};

// The files a run writes are opened before it starts: a relative name is
// then taken from the folder the command was started in, whatever folder the
// issue is read from, and a file that cannot be written is known before the
// run. The names are kept for the messages.
struct Headless {
    std::vector<ScriptedKey> keys;
    size_t next_key = 0;
    uint64_t now_ms = 0;
    FILE* dump = nullptr; // the final screen as text
    std::string dump_name;
    FILE* png = nullptr; // the final screen as a picture
    std::string png_name;
    FILE* trace = nullptr;
    int64_t stop_at_ms = -1; // the run ends when the virtual clock reaches it; -1: never
    std::string trace_name;
};

extern Headless headless;

// The exit code when an output file cannot be created or written
// (sysexits.h's EX_CANTCREAT); the run's own code is then lost.
constexpr int EXIT_CANT_CREATE = 73;

// Opens name for writing, a relative name in the folder of the descriptor
// folder, into *file and keeps the name in *kept_name; false with a message
// (naming the file as a terminal may show it) when it cannot.
bool open_headless_output(int folder, const char* name, FILE** file, std::string* kept_name,
                          std::string* error);

// Parses blank-separated key tokens; on a bad token returns false with a message.
bool parse_scripted_keys(std::string_view text, std::vector<ScriptedKey>* keys, std::string* error);

// The screen, its attributes and the machine state as the dump file shows them.
// end is "exit N", "waiting for key" or "stopped".
std::string headless_dump(std::string_view end);
