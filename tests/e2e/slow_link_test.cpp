// lucidawn over a slow link: a pseudo-terminal that the test reads at 32 KB/s,
// as a remote terminal drains it. The program keeps its own time, every
// screen ends exact, keys are read while output waits, and no sequence or
// character is ever split.
#include "tests/e2e/output_checks.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/test_support.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <vterm.h>

namespace {

namespace fs = std::filesystem;

constexpr double SLOW_LINK = 32000; // bytes a second

// The screen as a reader sees it: glyph, background, and the foreground
// where a glyph shows it.
struct Cell {
    uint32_t glyph, fg, bg;
    bool operator==(const Cell&) const = default;
};
using Screen = std::vector<Cell>;

uint32_t rgb(VTermScreen* screen, VTermColor color) {
    vterm_screen_convert_color_to_rgb(screen, &color);
    return static_cast<uint32_t>(color.rgb.red << 16 | color.rgb.green << 8 | color.rgb.blue);
}

Screen screen_of(const PtyTerminal& term) {
    Screen s;
    for (int row = 0; row < 25; row++) {
        for (int column = 0; column < 80; column++) {
            VTermScreenCell c{};
            vterm_screen_get_cell(term.screen, VTermPos{row, column}, &c);
            uint32_t glyph = c.chars[0] == 0 ? ' ' : c.chars[0];
            s.push_back(
                Cell{glyph, glyph == ' ' ? 0 : rgb(term.screen, c.fg), rgb(term.screen, c.bg)});
        }
    }
    return s;
}

int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char* const ISSUE_FILES[] = {"ARTICLE.DAT", "PICS.DAT", "MUSIC_1.DAT", "MUSIC_2.DAT"};

std::string issue_dir(std::string_view name) {
    std::string dir = make_temp_dir(name);
    for (const char* file : ISSUE_FILES)
        fs::copy_file(fs::path(LUCIDAWN_SOURCE_DIR) / "issue" / file, fs::path(dir) / file);
    return dir;
}

bool start(PtyTerminal& term, const std::string& dir, double rate, size_t read_size = 1024,
           bool answers_palette = false) {
    term.drain_rate = rate;
    term.answers_palette = answers_palette;
    term.read_size = read_size;
    return term.start(dir, {LUCIDAWN_TERMINAL_EXE}, {"SDL_AUDIODRIVER=dummy"});
}

// Where two screens differ, for a failure's message.
std::string differences(const Screen& shown, const Screen& want) {
    std::string text;
    int count = 0;
    for (size_t i = 0; i < shown.size() && i < want.size(); i++) {
        if (shown[i] == want[i]) continue;
        if (count++ < 5) {
            char line[120];
            std::snprintf(line, sizeof line,
                          "column %zu row %zu: %x %06x/%06x, want %x %06x/%06x\n", i % 80 + 1,
                          i / 80 + 1, shown[i].glyph, shown[i].fg, shown[i].bg, want[i].glyph,
                          want[i].fg, want[i].bg);
            text += line;
        }
    }
    return std::to_string(count) + " cells differ\n" + text;
}

// From the tune menu: silence, and past the banner to the main menu, whose
// fade-in has begun on return.
bool on_to_the_main_menu(PtyTerminal& term) {
    term.send("\x1b[B\x1b[B\x1b[B\r");
    if (!term.wait_for("E L E C T R O N I C")) return false;
    term.read_until_quiet(500);
    term.send("x");
    return term.wait_for("art gallery"); // its first dim frame
}

// The screens of a run at full speed, in the order it shows them: the tune
// menu faded in, and the main menu after Down.
struct Reference {
    Screen tune_menu;
    size_t tune_menu_bytes = 0;
    Screen main_menu;
};

constexpr Screen Reference::*REFERENCE_SCREENS[] = {&Reference::tune_menu, &Reference::main_menu};
constexpr size_t SCREEN_BYTES = 80 * 25 * sizeof(Cell);

// A hash of the bytes of what the reference run depends on: the program, the
// issue, and this test binary (which makes it).
std::string reference_key() {
    uint64_t hash = 14695981039346656037u; // FNV-1a
    auto add = [&hash](const std::string& bytes) {
        for (char c : bytes)
            hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211u;
        hash = (hash ^ bytes.size()) * 1099511628211u;
    };
    add(read_file(LUCIDAWN_TERMINAL_EXE));
    add(read_file("/proc/self/exe"));
    for (const char* file : ISSUE_FILES)
        add(read_file(std::string(LUCIDAWN_SOURCE_DIR) + "/issue/" + file));
    char text[32];
    std::snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(hash));
    return text;
}

// The reference run takes about 13 s and is the same for every test until the
// program or the tests are built again. The first test that needs it makes it
// on a thread beside its own run, and keeps each screen, as soon as it has
// it, in a file beside the test binary; a lock on the file tells tests in
// other processes that the rest is on its way.
struct SharedReference {
    std::string path;
    std::string key;
    int lock_fd = -1;
    std::thread maker;
    // Screens of REFERENCE_SCREENS in ref, in order; ref's others are still
    // being written.
    std::atomic<size_t> screens_known{0};
    Reference ref;

    // How many screens the file holds; those ref lacks are read into it
    // (when this process makes none).
    size_t load() {
        std::string bytes = read_file(path);
        size_t head = key.size() + sizeof ref.tune_menu_bytes;
        if (bytes.size() < head || bytes.compare(0, key.size(), key) != 0) return 0;
        size_t screens = (bytes.size() - head) / SCREEN_BYTES;
        if (head + screens * SCREEN_BYTES != bytes.size() || screens > 2) return 0;
        if (screens_known == 0)
            std::memcpy(&ref.tune_menu_bytes, bytes.data() + key.size(),
                        sizeof ref.tune_menu_bytes);
        const Cell* cells = reinterpret_cast<const Cell*>(bytes.data() + head);
        for (size_t i = screens_known; i < screens; i++)
            (ref.*REFERENCE_SCREENS[i]).assign(cells + i * 80 * 25, cells + (i + 1) * 80 * 25);
        if (screens > screens_known) screens_known = screens;
        return screens;
    }
    void save(const Reference& made, size_t screens) const {
        std::string bytes = key;
        bytes.append(reinterpret_cast<const char*>(&made.tune_menu_bytes),
                     sizeof made.tune_menu_bytes);
        for (size_t i = 0; i < screens; i++)
            bytes.append(reinterpret_cast<const char*>((made.*REFERENCE_SCREENS[i]).data()),
                         SCREEN_BYTES);
        std::string part = path + "." + std::to_string(getpid());
        write_file(part, bytes);
        std::error_code ignored; // a folder the tests cannot write: made each time
        fs::rename(part, path, ignored);
    }
    // The first screens of made are known; only a good run is kept.
    void publish(const Reference& made, size_t screens, bool good) {
        if (good) save(made, screens);
        if (screens_known == 0) ref.tune_menu_bytes = made.tune_menu_bytes;
        for (size_t i = screens_known; i < screens; i++)
            ref.*REFERENCE_SCREENS[i] = made.*REFERENCE_SCREENS[i];
        screens_known = screens;
    }
    // On the maker thread, holding the lock.
    void make(const std::string& dir) {
        Reference made;
        PtyTerminal term;
        bool good = start(term, dir, 0) && term.wait_for("silence");
        term.read_until_quiet(1000);
        made.tune_menu = screen_of(term);
        made.tune_menu_bytes = term.bytes_read;
        publish(made, 1, good);
        good = good && on_to_the_main_menu(term);
        term.read_until_quiet(1000);
        term.send("\x1b[B");
        term.read_until_quiet(1000);
        made.main_menu = screen_of(term);
        publish(made, 2, good);
        flock(lock_fd, LOCK_UN);
        EXPECT_TRUE(good) << "the run at full speed went wrong\n" << term.screen_text();
    }

    // The reference once it has the screen which, else nullptr; the first
    // call starts making it unless another process is at it.
    const Reference* ready(Screen Reference::*which) {
        size_t needed = which == &Reference::tune_menu ? 1 : 2;
        if (screens_known >= needed) return &ref;
        if (maker.joinable()) return nullptr;
        if (path.empty()) {
            path = fs::read_symlink("/proc/self/exe").parent_path() / "slow_link_reference";
            key = reference_key();
            lock_fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        }
        if (load() >= needed) return &ref;
        if (lock_fd >= 0 && flock(lock_fd, LOCK_EX | LOCK_NB) != 0) return nullptr; // on its way
        if (load() == 2) {
            flock(lock_fd, LOCK_UN);
            return &ref;
        }
        maker = std::thread(&SharedReference::make, this, issue_dir("reference"));
        return nullptr;
    }
    // Made again next time: a run that never showed it may have met a
    // reference made wrong.
    void forget() const {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    void finish() {
        if (maker.joinable()) maker.join();
    }
    ~SharedReference() { finish(); }
};

SharedReference shared_reference;

// Once read_until_shown has seen the screen which.
const Reference& reference(Screen Reference::*which = &Reference::tune_menu) {
    static const Reference NONE;
    const Reference* ref = shared_reference.ready(which);
    return ref != nullptr ? *ref : NONE;
}

// When the screen became the reference's (which), as far as the start, and
// the bytes read by then; ms is -1 when it never did.
struct ShownAt {
    int64_t ms = -1;
    size_t bytes = 0;
};

// Reads until the screen is the reference's, once that is known.
ShownAt read_until_shown(PtyTerminal& term, Screen Reference::*which, int timeout_ms = 30000) {
    Screen last = screen_of(term);
    ShownAt changed{now_ms() - term.started_ms, term.bytes_read};
    for (int64_t until = now_ms() + timeout_ms;;) {
        const Reference* ref = shared_reference.ready(which);
        if (ref != nullptr && last == ref->*which) return changed;
        if (now_ms() >= until || !term.pump(5)) break;
        Screen now = screen_of(term);
        if (now != last) {
            last = std::move(now);
            changed = ShownAt{now_ms() - term.started_ms, term.bytes_read};
        }
    }
    shared_reference.forget();
    return ShownAt{};
}

class SlowLink : public testing::Test {
  protected:
    static void TearDownTestSuite() { shared_reference.finish(); }
    void SetUp() override {
        shared_reference.ready(&Reference::main_menu); // on its way from here
        dir = issue_dir("slow");
    }
    std::string dir;
};

TEST_F(SlowLink, StartUpKeepsTheProgramsClockAndEndsOnTheExactScreen) {
    HeadlessRun headless = run_headless(dir, "");
    int64_t program_ms = std::stoll(headless.field("time_ms"));
    ASSERT_GT(program_ms, 3000); // the banner's pauses and the fades

    PtyTerminal term;
    ASSERT_TRUE(start(term, dir, SLOW_LINK));
    ShownAt shown = read_until_shown(term, &Reference::tune_menu);
    const Reference& ref = reference();
    ASSERT_GE(shown.ms, 0) << "the tune menu never showed in full\n"
                           << differences(screen_of(term), ref.tune_menu) << term.screen_text();
    RecordProperty("shown_ms", std::to_string(shown.ms));
    RecordProperty("program_ms", std::to_string(program_ms));
    // With eight busy loops on two cores: 5.70 s for 5.68 s.
    EXPECT_LE(shown.ms, program_ms * 105 / 100 + 300)
        << "program clock " << program_ms << " ms, " << shown.bytes << " bytes";
    term.read_until_quiet(500);
    EXPECT_TRUE(screen_of(term) == ref.tune_menu) << term.screen_text();
    EXPECT_TRUE(split_sequences(term.raw).empty()) << split_sequences(term.raw).front();
}

TEST_F(SlowLink, AKeyDuringAFadeCutsItAndItsScreenComesAtOnce) {
    PtyTerminal term;
    ASSERT_TRUE(start(term, dir, SLOW_LINK));
    ASSERT_GE(read_until_shown(term, &Reference::tune_menu).ms, 0) << term.screen_text();
    ASSERT_TRUE(on_to_the_main_menu(term));
    int64_t key_ms = now_ms() - term.started_ms;
    term.send("\x1b[B");
    ShownAt shown = read_until_shown(term, &Reference::main_menu);
    ASSERT_GE(shown.ms, 0) << differences(screen_of(term),
                                          reference(&Reference::main_menu).main_menu)
                           << term.screen_text();
    // The whole fade lasts 1.26 s; cut, the full colours follow the key as
    // soon as the link has carried one screen (0.22 s, also with eight busy
    // loops on two cores).
    RecordProperty("key_to_screen_ms", std::to_string(shown.ms - key_ms));
    EXPECT_LT(shown.ms - key_ms, 1000);
}

TEST_F(SlowLink, TinyReadsNeverSplitASequenceAndTheLastScreenIsExact) {
    PtyTerminal term;
    // Reads of 7 bytes at 8 KB/s: nearly every write the program makes is
    // taken only in part.
    ASSERT_TRUE(start(term, dir, 8000, 7));
    ASSERT_GE(read_until_shown(term, &Reference::tune_menu, 40000).ms, 0)
        << differences(screen_of(term), reference().tune_menu) << term.screen_text();
    term.read_until_quiet(500); // the frame's end, after the last cell
    EXPECT_TRUE(split_sequences(term.raw).empty()) << split_sequences(term.raw).front();
}

// Ended in the fade after the banner, with output pending; on a terminal that
// reports its palette too, whose entries then come back as they were.
TEST_F(SlowLink, EndingWithOutputPendingStillGivesTheTerminalBack) {
    for (bool palette : {false, true}) {
        SCOPED_TRACE(palette ? "the terminal's own palette" : "24-bit");
        PtyTerminal term;
        ASSERT_TRUE(start(term, dir, SLOW_LINK, 1024, palette));
        ASSERT_TRUE(term.wait_for("sorry about this."));
        kill(term.pid, SIGTERM);
        int64_t asked_ms = now_ms();
        EXPECT_EQ(term.wait_exit(), 128 + SIGTERM);
        EXPECT_LT(now_ms() - asked_ms, 5000);
        EXPECT_TRUE(split_sequences(term.raw).empty()) << split_sequences(term.raw).front();
        EXPECT_TRUE(term.cursor_visible);
        size_t begin = term.raw.rfind("\x1b[?2026h");
        ASSERT_NE(begin, std::string::npos);
        EXPECT_NE(term.raw.find("\x1b[?2026l", begin), std::string::npos);
        if (!palette) continue;
        EXPECT_GT(term.palette_sets, 16);
        EXPECT_TRUE(palette_given_back(term));
    }
}

// A terminal that reports its palette (xterm does; libvterm and tmux do not)
// gets its 16 entries set to the DAC's: the same screens, colour for colour,
// in a fraction of the bytes, and its own entries back at the end, with the
// last screen kept as it looked.
TEST_F(SlowLink, ATerminalWithItsOwnPaletteShowsTheSameScreensInFewerBytes) {
    PtyTerminal term;
    ASSERT_TRUE(start(term, dir, SLOW_LINK, 1024, true));
    ShownAt shown = read_until_shown(term, &Reference::tune_menu);
    const Reference& ref = reference();
    ASSERT_GE(shown.ms, 0) << differences(screen_of(term), ref.tune_menu) << term.screen_text();
    EXPECT_EQ(term.palette_queries, 16);
    EXPECT_GT(term.palette_sets, 16 * 2); // the fades go by the palette
    RecordProperty("tune_menu_bytes", std::to_string(shown.bytes));
    RecordProperty("tune_menu_bytes_24bit", std::to_string(ref.tune_menu_bytes));
    EXPECT_LT(shown.bytes, ref.tune_menu_bytes / 2);

    ASSERT_TRUE(on_to_the_main_menu(term));
    term.read_until_quiet(500);
    term.send("\x1b");
    ASSERT_TRUE(term.wait_for("thank you for checking out lucidawn."));
    EXPECT_EQ(term.wait_exit(), 0);

    EXPECT_TRUE(palette_given_back(term));
    // The last screen names no entry: it keeps its look with the terminal's colours.
    for (int row = 0; row < 25; row++) {
        for (int column = 0; column < 80; column++) {
            VTermScreenCell c{};
            vterm_screen_get_cell(term.screen, VTermPos{row, column}, &c);
            bool glyph = c.chars[0] != 0 && c.chars[0] != ' ';
            EXPECT_FALSE(glyph && VTERM_COLOR_IS_INDEXED(&c.fg) &&
                         !VTERM_COLOR_IS_DEFAULT_FG(&c.fg))
                << "column " << column + 1 << " row " << row + 1;
            EXPECT_FALSE(VTERM_COLOR_IS_INDEXED(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg))
                << "column " << column + 1 << " row " << row + 1;
        }
    }
    EXPECT_TRUE(split_sequences(term.raw).empty()) << split_sequences(term.raw).front();
}

} // namespace
