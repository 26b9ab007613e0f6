// What the terminal frontend writes per frame: bytes and time to build them.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal/terminal_screen.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A busy screen: every cell a different glyph and colour, as ANSI art is.
void fill_screen() {
    lucidawn_reset();
    for (int i = 0; i < SCREEN_BYTES; i += 2) {
        pc.screen[i] = static_cast<uint8_t>(0xB0 + (i / 2) % 48);
        pc.screen[i + 1] = static_cast<uint8_t>((i / 2 * 7) % 128);
    }
}

void run_frames(benchmark::State& state, ColorMode mode, bool palette_change) {
    fill_screen();
    TerminalScreen ts;
    terminal_screen_reset(ts, mode, 1);
    std::string out;
    render_frame(ts, pc, out);
    size_t bytes = 0;
    int frames = 0;
    int row = 1;
    // A fade step: every component one unit down, and back. Only black stays
    // as it was, as in a real fade.
    uint8_t dimmed[DAC_BYTES];
    for (int i = 0; i < DAC_BYTES; i++)
        dimmed[i] = static_cast<uint8_t>(DEFAULT_DAC[i] > 0 ? DEFAULT_DAC[i] - 1 : 0);
    bool dim = false;
    for (auto _ : state) {
        if (palette_change) {
            dim = !dim;
            pc_dac_write(dim ? dimmed : DEFAULT_DAC.data());
        } else {
            for (int column = 1; column <= SCREEN_COLUMNS; column++)
                pc_cell(column, row)[0] ^= 1;
            row = row % SCREEN_ROWS + 1;
        }
        out.clear();
        render_frame(ts, pc, out);
        bytes += out.size();
        frames++;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames;
}

void BM_FullRepaintAfterPaletteChange_Truecolor(benchmark::State& state) {
    run_frames(state, ColorMode::TRUECOLOR, true);
}
void BM_FullRepaintAfterPaletteChange_256(benchmark::State& state) {
    run_frames(state, ColorMode::XTERM_256, true);
}
// The terminal's own 16 colours, set to the DAC's (a terminal that reports them).
void BM_FullRepaintAfterPaletteChange_Palette(benchmark::State& state) {
    run_frames(state, ColorMode::PALETTE, true);
}
void BM_OneRowChanged_Truecolor(benchmark::State& state) {
    run_frames(state, ColorMode::TRUECOLOR, false);
}
void BM_OneRowChanged_256(benchmark::State& state) {
    run_frames(state, ColorMode::XTERM_256, false);
}
void BM_OneRowChanged_Palette(benchmark::State& state) {
    run_frames(state, ColorMode::PALETTE, false);
}

BENCHMARK(BM_FullRepaintAfterPaletteChange_Truecolor);
BENCHMARK(BM_FullRepaintAfterPaletteChange_256);
BENCHMARK(BM_FullRepaintAfterPaletteChange_Palette);
BENCHMARK(BM_OneRowChanged_Truecolor);
BENCHMARK(BM_OneRowChanged_256);
BENCHMARK(BM_OneRowChanged_Palette);

} // namespace

BENCHMARK_MAIN();
