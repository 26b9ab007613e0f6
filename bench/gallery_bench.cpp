// The gallery's speed: draw_body beside libvterm on the same picture bytes, and
// the frames of one animated PgDn.
//
// Pictures: see bench_pictures().
#include "articles/data_file.h"
#include "bench/picture_bodies.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "screen/console.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <vterm.h>

namespace {

// Called at the start of each benchmark so that no canvas or interpreter state from an earlier one
// carries over.
void fresh_machine() {
    lucidawn_reset();
    console_init();
    init_gallery();
}

void BM_DrawBody(benchmark::State& state) {
    const PictureSet& set = bench_pictures();
    if (set.bodies.empty()) {
        state.SkipWithError("no pictures: neither issue/PICS.DAT nor the corpus");
        return;
    }
    fresh_machine();
    // The end-marked copies are built before the timed loop, so string copying is not part of the
    // measurement.
    std::vector<std::string> marked;
    for (const std::string& body : set.bodies)
        marked.push_back(body + static_cast<char>(END_MARK));
    for (auto _ : state) {
        for (const std::string& body : marked) {
            // The interpreter and attribute are reset per picture, so each starts at the top in
            // attribute 7 whatever the previous picture left behind.
            interpreter = AnsiInterpreter{}; // each picture from the top
            console.text_attr = 7;
            draw_body_from_memory(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        }
        // Keeps the compiler from dropping the canvas writes as unused.
        benchmark::DoNotOptimize(canvas.cells);
        benchmark::ClobberMemory();
    }
    // total_bytes excludes the appended marks, so this figure is comparable with
    // BM_LibvtermSameBytes, which is fed the bodies alone.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.total_bytes));
    state.SetLabel(set.source + ", " + std::to_string(set.bodies.size()) + " pictures, " +
                   std::to_string(set.total_bytes) + " bytes");
}
BENCHMARK(BM_DrawBody);

void BM_LibvtermSameBytes(benchmark::State& state) {
    const PictureSet& set = bench_pictures();
    if (set.bodies.empty()) {
        state.SkipWithError("no pictures: neither issue/PICS.DAT nor the corpus");
        return;
    }
    // As tall as the canvas, so that neither side scrolls; 8-bit characters.
    VTerm* vt = vterm_new(CANVAS_ROWS, CANVAS_COLUMNS);
    // With UTF-8 off, libvterm takes each byte as one 8-bit character, as the picture bytes are
    // meant.
    vterm_set_utf8(vt, 0);
    VTermScreen* screen = vterm_obtain_screen(vt);
    for (auto _ : state) {
        for (const std::string& body : set.bodies) {
            // A screen reset per picture matches the interpreter reset in BM_DrawBody.
            vterm_screen_reset(screen, 1);
            vterm_input_write(vt, body.data(), body.size());
        }
    }
    vterm_free(vt);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.total_bytes));
    state.SetLabel(set.source);
}
BENCHMARK(BM_LibvtermSameBytes);

// The largest single picture, drawn alone: the time one picture takes.
void BM_DrawLargestBody(benchmark::State& state) {
    const PictureSet& set = bench_pictures();
    if (set.bodies.empty()) {
        state.SkipWithError("no pictures");
        return;
    }
    fresh_machine();
    // A copy of the longest body; among equal sizes max_element picks the first.
    std::string body = *std::max_element(
        set.bodies.begin(), set.bodies.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    body += static_cast<char>(END_MARK);
    for (auto _ : state) {
        interpreter = AnsiInterpreter{};
        draw_body_from_memory(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        benchmark::ClobberMemory();
    }
    // size - 1 leaves the appended end mark out of the counted bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (body.size() - 1)));
    state.counters["picture_bytes"] = static_cast<double>(body.size() - 1);
}
BENCHMARK(BM_DrawLargestBody);

// Show_page calls made by one PgDn from the top of a 100-row picture.
int count_page_down_frames() {
    // open_memstream gathers the headless trace in a growing buffer; only after fclose are text
    // and length final, and the buffer is freed below.
    char* text = nullptr;
    size_t length = 0;
    headless.trace = open_memstream(&text, &length);
    picture_viewer.top_row = 1;
    page_down_animated();
    std::fclose(headless.trace);
    headless.trace = nullptr;
    int frames = 0;
    // Counts trace lines containing " show_page "; a last line without a newline is still checked,
    // since find gives npos and the whole rest is taken and consumed.
    for (std::string_view rest(text, length); !rest.empty();) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.find(" show_page ") != std::string_view::npos) frames++;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    std::free(text);
    return frames;
}

void BM_PageDownAnimated(benchmark::State& state) {
    fresh_machine();
    // A picture of 99 text rows from the top-left corner, in foreground colours cycling 31..37, 30
    // (row 9 gives 31); its height is the interpreter row after drawing.
    std::string body = "\x1B[1;1H";
    for (int row = 1; row < 100; row++)
        body += "\x1B[1;3" + std::to_string(row % 8) + "mrow " + std::to_string(row) + "\r\n";
    body += static_cast<char>(END_MARK);
    draw_body_from_memory(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    picture_viewer.picture_height = interpreter.row;
    // Counted once, outside the timed loop, so the tracing does not slow the measured runs.
    int frames = count_page_down_frames();
    for (auto _ : state) {
        // Every iteration starts from the top, so each does the same PgDn.
        picture_viewer.top_row = 1;
        page_down_animated();
    }
    // The browse loop shows the final page once more after the move.
    state.counters["frames_per_pgdn"] = frames + 1;
    // kIsIterationInvariantRate multiplies the value by the iterations and divides by the elapsed
    // time, giving the frames a second that the animation code sustains.
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PageDownAnimated);

} // namespace

BENCHMARK_MAIN();
