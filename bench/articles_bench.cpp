// The article viewer's page pass on a full 250-line article.
#include "articles/viewer_state.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/palette_fader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A 250-line article of full rows with colour codes, in a directory of its own
// that becomes the current one.
fs::path make_issue() {
    fs::path dir =
        fs::temp_directory_path() / ("lucidawn-bench-articles-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string bytes = "\x9Fstory\r\n\xA0someone\r\n";
    for (int n = 0; n < 250; n++) {
        std::string line = "\xAC"
                           "line " +
                           std::to_string(n) +
                           " of the article, with \xAA"
                           "blue and " +
                           "\xAB"
                           "green words";
        line.resize(78, '.');
        bytes += line + "\r\n";
    }
    bytes += "\xA1\r\n";
    FILE* file = std::fopen((dir / "ARTICLE.DAT").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    fs::current_path(dir);
    return dir;
}

void fresh_machine() {
    headless_reset();
    console_init();
    capture_palette();
    fader.no_vga_effects = true;
}

// One Down key: its prefix byte and its scan code, each read by a pass that
// draws the 18 rows, the position and the bar.
void BM_PagePassDown(benchmark::State& state) {
    fs::path dir = make_issue();
    fresh_machine();
    open_article_view(" story", "ARTICLE.DAT");
    article_viewer.first_pass = false;
    for (auto _ : state) {
        if (article_viewer.top_line >= 240) article_viewer.top_line = 0;
        pc_push_extended_key(0x50);
        run_page_pass();
        run_page_pass();
        benchmark::DoNotOptimize(pc.screen);
    }
    fs::current_path(dir.parent_path());
    fs::remove_all(dir);
}
BENCHMARK(BM_PagePassDown);

// Opening: the search, 250 lines read, the header drawn.
void BM_OpenArticle(benchmark::State& state) {
    fs::path dir = make_issue();
    fresh_machine();
    for (auto _ : state) {
        open_article_view(" story", "ARTICLE.DAT");
        benchmark::DoNotOptimize(article_viewer.line_count);
    }
    fs::current_path(dir.parent_path());
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenArticle);

} // namespace

BENCHMARK_MAIN();
