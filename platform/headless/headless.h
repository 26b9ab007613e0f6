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

struct Headless {
    std::vector<ScriptedKey> keys;
    size_t next_key = 0;
    uint64_t now_ms = 0;
    std::string dump_path;
    std::string png_path; // the final screen as a picture
    FILE* trace = nullptr;
    int64_t stop_at_ms = -1; // the run ends when the virtual clock reaches it; -1: never
};

extern Headless headless;

// Parses blank-separated key tokens; on a bad token returns false with a message.
bool parse_scripted_keys(std::string_view text, std::vector<ScriptedKey>* keys, std::string* error);

// The screen, its attributes and the machine state as the dump file shows them.
// end is "exit N", "waiting for key" or "stopped".
std::string headless_dump(std::string_view end);
