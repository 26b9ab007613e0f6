// lucidawn as a reader on a slow link feels it: the real program on a
// pseudo-terminal whose other side reads at a set rate, as a remote terminal
// would, and answers like a terminal (libvterm). For each rate it reports the
// real time from start to the faded-in tune menu, and from Enter at the main
// menu to the faded-in introduction, each against the program's own clock
// and with the bytes it took, and in the article viewer the delay from each
// key of a held Down to the first byte of the frame that first shows it.
//
// usage: lucidawn_bench_slow_link [--palette] LUCIDAWN ISSUE_DIR START_MS OPEN_MS RATE...
// START_MS and OPEN_MS are the program's clock for both (headless runs).
// RATE in bytes a second, 0 for unlimited. With --palette the terminal
// reports its 16 colours when asked, as xterm does, so the program draws with
// them. Prints one JSON object.
#include "tests/support/vterm_feed.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <vterm.h>

namespace {

constexpr int ROWS = 25;
constexpr int COLUMNS = 80;
constexpr int DOWN_KEYS = 40;
constexpr int KEY_INTERVAL_MS = 33; // a held key repeats 30 times a second

int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One cell as a terminal shows it: a blank's foreground does not show.
struct Cell {
    uint32_t glyph, fg, bg;
    bool operator==(const Cell&) const = default;
};
using Screen = std::vector<Cell>;

struct Link {
    int master_fd = -1;
    int pid = -1;
    double rate = 0; // bytes a second; 0: as fast as the program writes
    int64_t start_ms = 0;
    uint64_t bytes = 0;
    int64_t last_byte_ms = 0;
    int64_t last_frame_start_ms = 0; // when the newest frame's first byte came
    std::string tail;                // the last bytes read, to find frame starts
    std::string held;                // an unfinished end, waiting for its rest
    bool answers_palette = false;
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
};

void on_output(const char* bytes, size_t length, void* user) {
    // The terminal's answers go back to the program, as a real one's do.
    Link& link = *static_cast<Link*>(user);
    [[maybe_unused]] ssize_t n = write(link.master_fd, bytes, length);
}

// Palette sets, and queries answered with xterm's entries where asked to.
int on_osc(const char* command, size_t length, void* user) {
    Link& link = *static_cast<Link*>(user);
    std::string text(command, length);
    if (vterm_take_palette_sequence(link.vt, text)) return 1;
    if (!link.answers_palette || text.size() < 5 || text.compare(0, 2, "4;") != 0 ||
        text.compare(text.size() - 2, 2, ";?") != 0)
        return 0;
    std::string reply = "\x1b]" + text.substr(0, text.size() - 1) + "rgb:8080/8080/8080\x1b\\";
    on_output(reply.data(), reply.size(), user);
    return 1;
}

const VTermParserCallbacks FALLBACKS = {nullptr, nullptr, nullptr, nullptr,
                                        on_osc,  nullptr, nullptr};

bool start(Link& link, const char* exe, const char* dir, double rate, bool palette) {
    link.rate = rate;
    link.answers_palette = palette;
    link.vt = vterm_new(ROWS, COLUMNS);
    vterm_set_utf8(link.vt, 1);
    vterm_output_set_callback(link.vt, on_output, &link);
    link.screen = vterm_obtain_screen(link.vt);
    vterm_screen_set_unrecognised_fallbacks(link.screen, &FALLBACKS, &link);
    vterm_screen_reset(link.screen, 1);
    winsize size{};
    size.ws_row = ROWS;
    size.ws_col = COLUMNS;
    link.start_ms = now_ms();
    link.pid = forkpty(&link.master_fd, nullptr, nullptr, &size);
    if (link.pid < 0) return false;
    if (link.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (chdir(dir) != 0) _exit(126);
        execl(exe, exe, static_cast<char*>(nullptr));
        _exit(127);
    }
    fcntl(link.master_fd, F_SETFL, fcntl(link.master_fd, F_GETFL) | O_NONBLOCK);
    return true;
}

void stop(Link& link) {
    kill(link.pid, SIGKILL);
    waitpid(link.pid, nullptr, 0);
    close(link.master_fd);
    vterm_free(link.vt);
}

// Reads for up to ms at the link's rate, in reads of at most 1 KB.
void pump(Link& link, int ms) {
    int64_t until = now_ms() + ms;
    for (;;) {
        int64_t now = now_ms();
        size_t allowed = 1024;
        if (link.rate > 0) {
            double budget =
                (now - link.start_ms) * link.rate / 1000.0 - static_cast<double>(link.bytes);
            if (budget < 1) {
                if (now >= until) return;
                int wait = static_cast<int>((1 - budget) * 1000 / link.rate) + 1;
                poll(nullptr, 0, std::min<int>(wait, static_cast<int>(until - now)));
                continue;
            }
            allowed = std::min<size_t>(allowed, static_cast<size_t>(budget));
        }
        pollfd p{link.master_fd, POLLIN, 0};
        if (now >= until || poll(&p, 1, static_cast<int>(until - now)) <= 0) return;
        char buffer[1024];
        ssize_t n = read(link.master_fd, buffer, allowed);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        // A frame starts with the synchronized update it asks for.
        link.tail.append(buffer, static_cast<size_t>(n));
        if (link.tail.find("\x1b[?2026h") != std::string::npos) link.last_frame_start_ms = now_ms();
        link.tail.erase(0, link.tail.size() > 8 ? link.tail.size() - 7 : 0);
        vterm_feed(link.vt, link.held, std::string_view(buffer, static_cast<size_t>(n)));
        link.bytes += static_cast<uint64_t>(n);
        link.last_byte_ms = now_ms();
    }
}

Screen screen_of(const Link& link) {
    Screen s;
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            VTermScreenCell c{};
            vterm_screen_get_cell(link.screen, VTermPos{row, column}, &c);
            vterm_screen_convert_color_to_rgb(link.screen, &c.fg);
            vterm_screen_convert_color_to_rgb(link.screen, &c.bg);
            uint32_t glyph = c.chars[0] == 0 ? ' ' : c.chars[0];
            auto rgb = [](const VTermColor& k) {
                return static_cast<uint32_t>(k.rgb.red << 16 | k.rgb.green << 8 | k.rgb.blue);
            };
            s.push_back(Cell{glyph, glyph == ' ' ? 0 : rgb(c.fg), rgb(c.bg)});
        }
    }
    return s;
}

// The article's lines below the viewer's header: which line is on top.
std::string page_text(const Screen& s) {
    std::string text;
    for (size_t i = 5 * COLUMNS; i < s.size(); i++)
        text += s[i].glyph < 0x80 ? static_cast<char>(s[i].glyph) : '?';
    return text;
}

bool shows_text(const Link& link, const char* text) {
    std::string all;
    for (const Cell& c : screen_of(link))
        all += c.glyph < 0x80 ? static_cast<char>(c.glyph) : '?';
    return all.find(text) != std::string::npos;
}

bool wait_for_text(Link& link, const char* text) {
    for (int64_t until = now_ms() + 60000; now_ms() < until;) {
        if (shows_text(link, text)) return true;
        pump(link, 20);
    }
    return false;
}

// Reads until nothing has come for quiet_ms (counted from the call at the
// earliest).
void wait_quiet(Link& link, int quiet_ms) {
    int64_t since = now_ms();
    int64_t until = since + 60000;
    while (now_ms() < until && now_ms() - std::max(link.last_byte_ms, since) < quiet_ms)
        pump(link, 20);
}

void send(const Link& link, const char* bytes) {
    [[maybe_unused]] ssize_t n = write(link.master_fd, bytes, std::strlen(bytes));
}

// The screens of a calibration run at full speed: the tune menu faded in, and
// the article viewer after 0..DOWN_KEYS presses of Down.
struct Reference {
    Screen tune_menu;
    Screen viewer; // the introduction, faded in
    std::vector<std::string> pages;
};

// From the tune menu to Enter on the main menu's first entry, once the main
// menu has faded in; the time of that Enter.
int64_t open_introduction(Link& link) {
    send(link, "\x1b[B\x1b[B\x1b[B\r"); // silence
    if (!wait_for_text(link, "E L E C T R O N I C")) return -1;
    send(link, "x");
    if (!wait_for_text(link, "art gallery")) return -1;
    wait_quiet(link, 1000);
    send(link, "\r");
    return now_ms();
}

bool calibrate(const char* exe, const char* dir, bool palette, Reference& ref) {
    Link link;
    if (!start(link, exe, dir, 0, palette)) return false;
    bool ok = wait_for_text(link, "silence");
    wait_quiet(link, 1500);
    ref.tune_menu = screen_of(link);
    ok = ok && open_introduction(link) >= 0;
    wait_quiet(link, 1500);
    ref.viewer = screen_of(link);
    ref.pages.push_back(page_text(ref.viewer));
    for (int k = 1; ok && k <= DOWN_KEYS; k++) {
        send(link, "\x1b[B");
        wait_quiet(link, 300);
        ref.pages.push_back(page_text(screen_of(link)));
    }
    stop(link);
    return ok && ref.pages.back() != ref.pages.front();
}

struct Result {
    double rate;
    int64_t tune_menu_ms = -1;
    uint64_t tune_menu_bytes = 0;
    int64_t viewer_ms = -1; // from Enter
    uint64_t viewer_bytes = 0;
    std::vector<int64_t> latencies;
};

void measure(const char* exe, const char* dir, bool palette, const Reference& ref, Result& result) {
    Link link;
    if (!start(link, exe, dir, result.rate, palette)) return;
    for (int64_t until = now_ms() + 60000; now_ms() < until;) {
        if (screen_of(link) == ref.tune_menu) {
            result.tune_menu_ms = link.last_byte_ms - link.start_ms;
            result.tune_menu_bytes = link.bytes;
            break;
        }
        pump(link, 5);
    }
    int64_t enter_ms = result.tune_menu_ms < 0 ? -1 : open_introduction(link);
    if (enter_ms < 0) return stop(link);
    uint64_t bytes_before = link.bytes;
    for (int64_t until = now_ms() + 60000; now_ms() < until;) {
        if (screen_of(link) == ref.viewer) {
            result.viewer_ms = link.last_byte_ms - enter_ms;
            result.viewer_bytes = link.bytes - bytes_before;
            break;
        }
        pump(link, 5);
    }
    wait_quiet(link, 500);
    // Down held: a key every KEY_INTERVAL_MS; the screen passes through the
    // pages in order, skipping some when frames are cut.
    std::vector<int64_t> sent(DOWN_KEYS + 1, 0);
    int shown = 0;
    int next_key = 1;
    int64_t next_key_ms = now_ms();
    for (int64_t until = now_ms() + 60000; shown < DOWN_KEYS && now_ms() < until;) {
        if (next_key <= DOWN_KEYS && now_ms() >= next_key_ms) {
            sent[next_key++] = now_ms();
            send(link, "\x1b[B");
            next_key_ms += KEY_INTERVAL_MS;
        }
        pump(link, 2);
        std::string now = page_text(screen_of(link));
        for (int k = DOWN_KEYS; k > shown; k--) {
            if (now != ref.pages[k]) continue;
            for (int j = shown + 1; j <= k; j++)
                result.latencies.push_back(
                    std::max<int64_t>(0, link.last_frame_start_ms - sent[j]));
            shown = k;
            break;
        }
    }
    stop(link);
}

int64_t percentile(std::vector<int64_t> v, double p) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    size_t rank = static_cast<size_t>(p * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

} // namespace

int main(int argc, char** argv) {
    bool palette = argc > 1 && std::strcmp(argv[1], "--palette") == 0;
    if (palette) {
        argv[1] = argv[0];
        argv++;
        argc--;
    }
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s [--palette] LUCIDAWN ISSUE_DIR START_MS OPEN_MS RATE...\n",
                     argv[0]);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    Reference ref;
    if (!calibrate(argv[1], argv[2], palette, ref)) {
        std::fprintf(stderr, "slow_link: the calibration run did not reach the article viewer\n");
        return 1;
    }
    std::printf("{\"start_ms\": %s, \"open_ms\": %s, \"rates\": [", argv[3], argv[4]);
    for (int i = 5; i < argc; i++) {
        Result r;
        r.rate = std::atof(argv[i]);
        measure(argv[1], argv[2], palette, ref, r);
        std::printf("%s{\"rate\": %.0f, \"tune_menu_ms\": %lld, \"tune_menu_bytes\": %llu, "
                    "\"viewer_ms\": %lld, \"viewer_bytes\": %llu, "
                    "\"keys\": %zu, \"key_latency_median_ms\": %lld, \"key_latency_p99_ms\": %lld}",
                    i > 5 ? ", " : "", r.rate, static_cast<long long>(r.tune_menu_ms),
                    static_cast<unsigned long long>(r.tune_menu_bytes),
                    static_cast<long long>(r.viewer_ms),
                    static_cast<unsigned long long>(r.viewer_bytes), r.latencies.size(),
                    static_cast<long long>(percentile(r.latencies, 0.5)),
                    static_cast<long long>(percentile(r.latencies, 0.99)));
        std::fflush(stdout);
    }
    std::printf("]}\n");
    return 0;
}
