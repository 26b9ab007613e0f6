/*
 * Sets the real terminal frontend up for the benchmarks and reads back how much it wrote.
 * fresh_terminal_machine resets the program's state, then attach_frontend points the terminal's
 * output at the pty sink's slave side and its input at a pipe nobody writes. A benchmark snapshots
 * terminal.output with frontend_output_now before a timed step, adds the growth with
 * add_output_since after it, and finally turns the sums into per-iteration counters with
 * set_output_counters.
 */
#include "bench/frontend_rig.h"

#include "bench/pty_sink.h"
#include "gallery/ansi_canvas.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal/terminal.h"
#include "platform/vga/vga_raster.h"
#include "screen/console.h"
#include "screen/palette_fader.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

struct FrontendRig {
    int input_pipe[2] = {-1, -1}; // never written: no key arrives
};

FrontendRig rig;

int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The frontend as terminal_start leaves it on an 80x25 terminal, but writing
// to the pty and reading from a pipe that stays silent.
void attach_frontend(ColorMode mode) {
    // Each pipe is made only while its read end is still -1, so later calls from other benchmarks
    // reuse the same descriptors; without them nothing can run, so failure ends the process.
    if ((rig.input_pipe[0] < 0 && pipe2(rig.input_pipe, O_CLOEXEC) != 0) ||
        (terminal.signals.wake_pipe[0] < 0 &&
         pipe2(terminal.signals.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0)) {
        std::perror("lucidawn_bench_frontend: pipe");
        std::exit(1);
    }
    terminal.in_fd = rig.input_pipe[0];
    terminal.out_fd = pty_sink.slave_fd;
    terminal.input.is_tty = false;
    terminal.fits = true;
    terminal_screen_reset(terminal.screen, mode, 1);
    // The blink clock starts now, so the first blink change falls one VGA_CHARACTER_BLINK_PHASE_NS
    // later.
    terminal.clock.epoch_ns = monotonic_ns();
    terminal.clock.next_blink_ns = terminal.clock.epoch_ns + VGA_CHARACTER_BLINK_PHASE_NS;
    terminal.clock.pause_deadline_ns = 0;
}

} // namespace

void fresh_terminal_machine(ColorMode mode) {
    lucidawn_reset();
    console_init();
    capture_palette();
    init_gallery();
    hide_cursor();
    fader.no_vga_effects = false;
    attach_frontend(mode);
}

ColorMode mode_argument(const benchmark::State& state, int index) {
    // Any range value other than 0 selects 256 colours.
    return state.range(index) == 0 ? ColorMode::TRUECOLOR : ColorMode::XTERM_256;
}

const char* mode_name(ColorMode mode) {
    return mode == ColorMode::TRUECOLOR ? "24-bit" : "256 colours";
}

FrontendOutput frontend_output_now() {
    return FrontendOutput{terminal.output.frames_written, terminal.output.bytes_written};
}

void add_output_since(FrontendOutput& sum, const FrontendOutput& start) {
    // Unsigned differences; the terminal's counters only grow between the snapshot and this call.
    sum.frames += terminal.output.frames_written - start.frames;
    sum.bytes += terminal.output.bytes_written - start.bytes;
}

void set_output_counters(benchmark::State& state, const FrontendOutput& sum, const char* what) {
    // The sums cover every iteration, so dividing by the count gives an average: 10 iterations
    // writing 5000 bytes in all report bytes_per_pgdn = 500.
    double n = static_cast<double>(state.iterations());
    state.counters[std::string("frames_per_") + what] = static_cast<double>(sum.frames) / n;
    state.counters[std::string("bytes_per_") + what] = static_cast<double>(sum.bytes) / n;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
