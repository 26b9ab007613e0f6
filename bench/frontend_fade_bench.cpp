// Fades on the terminal frontend: their real length against steps x pause.
#include "bench/frontend_rig.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal/terminal.h"
#include "screen/builtin_screens.h"
#include "screen/palette_fader.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <string>

namespace {

// A fade runs until every component has moved one step at a time between 0
// and the palette's brightest, 63.
constexpr int FADE_STEPS = 63;

// Arguments: step in ms, 0 for fade_out or 1 for fade_in, colour mode. The
// screen is the main menu's picture, the busiest the program fades.
void BM_Fade(benchmark::State& state) {
    const auto step_ms = static_cast<uint32_t>(state.range(0));
    const bool fading_in = state.range(1) == 1;
    const ColorMode mode = mode_argument(state, 2);
    fresh_terminal_machine(mode);
    show_main_menu_screen();
    frontend_present();
    FrontendOutput sum;
    double total_s = 0;
    for (auto _ : state) {
        if (fading_in) {
            std::memset(fader.working_palette, 0, sizeof fader.working_palette);
        } else {
            std::memcpy(fader.working_palette, fader.captured_palette,
                        sizeof fader.working_palette);
        }
        pc_dac_write(fader.working_palette);
        frontend_present();
        // A fresh time line, as after a wait for a key; right after a pause
        // the fade would continue that pause's.
        terminal.clock.pause_deadline_ns = 0;
        FrontendOutput start = frontend_output_now();
        auto t0 = std::chrono::steady_clock::now();
        if (fading_in) {
            fade_in(step_ms);
        } else {
            fade_out(step_ms);
        }
        double s = seconds_since(t0);
        state.SetIterationTime(s);
        total_s += s;
        add_output_since(sum, start);
    }
    const double nominal_ms = FADE_STEPS * static_cast<double>(step_ms);
    const double mean_ms = 1000 * total_s / static_cast<double>(state.iterations());
    state.counters["nominal_ms"] = nominal_ms;
    state.counters["drift_ms"] = mean_ms - nominal_ms;
    set_output_counters(state, sum, "fade");
    state.SetLabel(std::string(fading_in ? "fade_in" : "fade_out") + ", " + mode_name(mode));
}
BENCHMARK(BM_Fade)
    ->ArgNames({"step_ms", "in", "mode"})
    ->ArgsProduct({{5, 10, 20}, {0, 1}, {0}})
    ->Args({20, 0, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
