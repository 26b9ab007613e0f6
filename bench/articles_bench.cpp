// The article viewer's page pass on a full 250-line article.
#include "articles/article_viewer.h"
#include "articles/viewer_state.h"
#include "bench/long_article.h"
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/palette_fader.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

void fresh_machine() {
    lucidawn_reset();
    console_init();
    capture_palette();
    fader.no_vga_effects = true;
}

// One Down key: its prefix byte and its scan code, each read by a pass that
// draws the 18 rows, the position and the bar.
void BM_PagePassDown(benchmark::State& state) {
    std::filesystem::path dir = enter_long_article_issue();
    fresh_machine();
    open_article_view(" story", "ARTICLE.DAT");
    article_viewer.first_pass = false;
    for (auto _ : state) {
        if (article_viewer.top_line >= 240) article_viewer.top_line = 0;
        pc_push_extended_key(KEY_DOWN);
        run_page_pass();
        run_page_pass();
        benchmark::DoNotOptimize(pc.screen);
    }
    leave_long_article_issue(dir);
}
BENCHMARK(BM_PagePassDown);

// Opening: the search, 250 lines read, the header drawn.
void BM_OpenArticle(benchmark::State& state) {
    std::filesystem::path dir = enter_long_article_issue();
    fresh_machine();
    for (auto _ : state) {
        open_article_view(" story", "ARTICLE.DAT");
        benchmark::DoNotOptimize(article_viewer.line_count);
    }
    leave_long_article_issue(dir);
}
BENCHMARK(BM_OpenArticle);

} // namespace

BENCHMARK_MAIN();
