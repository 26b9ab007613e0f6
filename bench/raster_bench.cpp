// The VGA raster: a whole 720x400 frame of a busy screen, as the window draws
// it after every change and the PNG writer once.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/vga/vga_raster.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Every cell a different glyph and colour, some blinking, as ANSI art is.
void fill_screen() {
    lucidawn_reset();
    for (int i = 0; i < SCREEN_BYTES; i += 2) {
        pc.screen[i] = static_cast<uint8_t>(0xB0 + (i / 2) % 48);
        pc.screen[i + 1] = static_cast<uint8_t>((i / 2 * 7) % 256);
    }
}

void run_frames(benchmark::State& state, VgaBlink blink) {
    fill_screen();
    std::vector<uint8_t> rgb(vga_raster_bytes(SCREEN_ROWS));
    VgaText text = vga_text_of_pc();
    for (auto _ : state) {
        vga_raster_draw(text, blink, rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    // items: pixels, so that the report shows pixels per second.
    state.SetItemsProcessed(state.iterations() * VGA_SCREEN_WIDTH_PX * VGA_SCREEN_HEIGHT_PX);
}

void BM_RasterFullFrame(benchmark::State& state) {
    run_frames(state, {true, true});
}
void BM_RasterFullFrame_BlinkDark(benchmark::State& state) {
    run_frames(state, {false, false});
}

BENCHMARK(BM_RasterFullFrame);
BENCHMARK(BM_RasterFullFrame_BlinkDark);

} // namespace

BENCHMARK_MAIN();
