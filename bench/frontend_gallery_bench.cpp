// One animated PgDn in the picture viewer, as the terminal receives it.
#include "articles/data_file.h"
#include "bench/frontend_rig.h"
#include "bench/picture_bodies.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"
#include "platform/frontend.h"
#include "screen/console.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

void draw_into_canvas(const std::string& body) {
    init_gallery();
    console.text_attr = 7;
    std::string marked = body + static_cast<char>(END_MARK);
    draw_body_from_memory(reinterpret_cast<const uint8_t*>(marked.data()), marked.size());
}

// Leaves the tallest picture of the set in the canvas; returns its height.
int draw_tallest_picture(const PictureSet& set) {
    size_t tallest = 0;
    int height = 0;
    for (size_t i = 0; i < set.bodies.size(); i++) {
        draw_into_canvas(set.bodies[i]);
        if (interpreter.row > height) {
            height = interpreter.row;
            tallest = i;
        }
    }
    draw_into_canvas(set.bodies[tallest]);
    return interpreter.row;
}

// From the top of the tallest picture, as browse_picture does it: the
// animated move, then the final page shown again before the next key.
void BM_GalleryPageDown(benchmark::State& state) {
    const ColorMode mode = mode_argument(state, 0);
    const PictureSet& set = bench_pictures();
    if (set.bodies.empty()) {
        state.SkipWithError("no pictures: neither issue/PICS.DAT nor the corpus");
        return;
    }
    fresh_terminal_machine(mode);
    picture_viewer.picture_height = static_cast<int16_t>(draw_tallest_picture(set));
    FrontendOutput sum;
    for (auto _ : state) {
        picture_viewer.top_row = 1;
        show_page(1);
        frontend_present();
        FrontendOutput start = frontend_output_now();
        auto t0 = std::chrono::steady_clock::now();
        page_down_animated();
        show_page(std::min(picture_viewer.top_row, last_top_row()));
        frontend_present();
        state.SetIterationTime(seconds_since(t0));
        add_output_since(sum, start);
    }
    set_output_counters(state, sum, "pgdn");
    state.counters["picture_rows"] = picture_viewer.picture_height;
    state.SetLabel(std::string(mode_name(mode)) + ", " + set.source);
}
BENCHMARK(BM_GalleryPageDown)->ArgName("mode")->Arg(0)->Arg(1)->UseManualTime();

} // namespace
