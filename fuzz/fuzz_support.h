// What the fuzz targets share: inputs as streams, a fresh machine, and the
// check that turns a broken invariant into a crash that libFuzzer records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

// A read-only stream over the bytes (an empty stream when size is 0). Never null.
FILE* open_bytes(const uint8_t* data, size_t size);

// A fresh emulated PC and console, as the reader starts with.
void fresh_machine();

// The input split at its first line feed: the line before it and the bytes
// after it. An input with no line feed is all rest and no line.
struct SplitInput {
    std::string_view line;
    const uint8_t* rest = nullptr;
    size_t rest_size = 0;
};
SplitInput split_first_line(const uint8_t* data, size_t size);

// Aborts with the message when ok is false.
void fuzz_check(bool ok, const char* what);
