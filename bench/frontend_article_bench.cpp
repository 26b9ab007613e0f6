// One Down in a 250-line article, as the terminal receives it.
#include "articles/article_page.h"
#include "articles/article_viewer.h"
#include "articles/viewer_state.h"
#include "bench/frontend_rig.h"
#include "bench/long_article.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/pc_keys.h"
#include "screen/palette_fader.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>

namespace {

// The pass that reads the prefix byte, the pass that reads the scan code and
// moves, and the next pass's page, which reaches the terminal when that pass
// waits for a key.
void BM_ArticleDown(benchmark::State& state) {
    const ColorMode mode = mode_argument(state, 0);
    std::filesystem::path dir = enter_long_article_issue();
    fresh_terminal_machine(mode);
    fader.no_vga_effects = true;
    open_article_view(" story", "ARTICLE.DAT");
    article_viewer.first_pass = false;
    draw_page_rows();
    frontend_present();
    FrontendOutput sum;
    for (auto _ : state) {
        if (article_viewer.top_line >= MAX_TEXT_LINES - 2 * ARTICLE_PAGE_ROWS) {
            article_viewer.top_line = 0;
            draw_page_rows();
            frontend_present();
        }
        FrontendOutput start = frontend_output_now();
        auto t0 = std::chrono::steady_clock::now();
        pc_push_extended_key(KEY_DOWN);
        run_page_pass();
        run_page_pass();
        draw_page_rows();
        frontend_present();
        state.SetIterationTime(seconds_since(t0));
        add_output_since(sum, start);
    }
    set_output_counters(state, sum, "down");
    state.SetLabel(mode_name(mode));
    leave_long_article_issue(dir);
}
BENCHMARK(BM_ArticleDown)->ArgName("mode")->Arg(0)->Arg(1)->UseManualTime();

} // namespace
