// The real terminal frontend set up for the benchmarks: writing to the pty of
// pty_sink, with no keys arriving, and the counters of what it wrote.
#pragma once

#include "platform/terminal/terminal_screen.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>

// The machine as the program has it after the banner (palette captured,
// cursor hidden, gallery canvas ready), shown through the terminal frontend
// in the given colour mode on a fresh 80x25 terminal.
void fresh_terminal_machine(ColorMode mode);

// Benchmark argument index: 0 for 24-bit colour, 1 for 256 colours.
ColorMode mode_argument(const benchmark::State& state, int index);
const char* mode_name(ColorMode mode);

// What the frontend wrote: frames and bytes.
struct FrontendOutput {
    uint64_t frames = 0;
    uint64_t bytes = 0;
};

FrontendOutput frontend_output_now();
// Adds what was written since start to sum.
void add_output_since(FrontendOutput& sum, const FrontendOutput& start);
// frames_per_<what> and bytes_per_<what>, averaged over the iterations.
void set_output_counters(benchmark::State& state, const FrontendOutput& sum, const char* what);

double seconds_since(std::chrono::steady_clock::time_point start);
