// lucidawn_bench_frontend: the real terminal frontend writing to a pty. Its
// benchmarks are in frontend_*_bench.cpp; times there are wall-clock (manual
// time), since what they measure includes pauses and the tty.
#include "bench/pty_sink.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal/terminal.h"

#include <benchmark/benchmark.h>
#include <cstdio>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!pty_sink_open()) {
        std::perror("lucidawn_bench_frontend: openpty");
        return 1;
    }
    lucidawn_reset();
    benchmark::RunSpecifiedBenchmarks();
    // Everything the frontend counted went through the tty.
    pty_sink_wait_for(terminal.output.bytes_written);
    uint64_t received = pty_sink.bytes_read;
    pty_sink_close();
    benchmark::Shutdown();
    if (received != terminal.output.bytes_written) {
        std::fprintf(stderr, "pty received %llu of %llu bytes written\n",
                     static_cast<unsigned long long>(received),
                     static_cast<unsigned long long>(terminal.output.bytes_written));
        return 1;
    }
    return 0;
}
