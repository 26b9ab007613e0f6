// lucidawn over a slow link: a pseudo-terminal that the test reads at 32 KB/s,
// as a remote terminal drains it. The program keeps its own time, every
// screen ends exact, keys are read while output waits, and no sequence or
// character is ever split.
#include "tests/e2e/pty_terminal.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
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

std::string issue_dir() {
    std::string dir = make_temp_dir("slow");
    for (const char* name : {"ARTICLE.DAT", "PICS.DAT", "MUSIC_1.DAT", "MUSIC_2.DAT"})
        fs::copy_file(fs::path(LUCIDAWN_SOURCE_DIR) / "issue" / name, fs::path(dir) / name);
    return dir;
}

bool start(PtyTerminal& term, const std::string& dir, double rate, size_t read_size = 1024,
           bool answers_palette = false) {
    term.drain_rate = rate;
    term.answers_palette = answers_palette;
    term.read_size = read_size;
    return term.start(dir, {LUCIDAWN_TERMINAL_EXE}, {"SDL_AUDIODRIVER=dummy"});
}

// Reads until nothing has come for quiet_ms.
void read_until_quiet(PtyTerminal& term, int quiet_ms) {
    size_t seen = term.raw.size();
    for (int64_t quiet_since = now_ms(), until = now_ms() + 30000; now_ms() < until;) {
        if (now_ms() - quiet_since >= quiet_ms) return;
        term.pump(10);
        if (term.raw.size() != seen) {
            seen = term.raw.size();
            quiet_since = now_ms();
        }
    }
}

// Where two screens differ, for a failure's message.
std::string differences(const Screen& shown, const Screen& want) {
    std::string text;
    int count = 0;
    for (size_t i = 0; i < shown.size(); i++) {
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

// Reads until the screen is want; the time that took from the start, or -1.
int64_t read_until_shown(PtyTerminal& term, const Screen& want, int timeout_ms = 30000) {
    for (int64_t until = now_ms() + timeout_ms; now_ms() < until;) {
        if (screen_of(term) == want) return now_ms() - term.started_ms;
        if (!term.pump(5)) break;
    }
    return screen_of(term) == want ? now_ms() - term.started_ms : -1;
}

// The screens of a run at full speed: the tune menu faded in, and the main
// menu after Down.
struct Reference {
    Screen tune_menu;
    size_t tune_menu_bytes = 0;
    Screen main_menu;
};

// From the tune menu: silence, and past the banner to the main menu, whose
// fade-in has begun on return.
bool on_to_the_main_menu(PtyTerminal& term) {
    term.send("\x1b[B\x1b[B\x1b[B\r");
    if (!term.wait_for("E L E C T R O N I C")) return false;
    read_until_quiet(term, 500);
    term.send("x");
    return term.wait_for("art gallery"); // its first dim frame
}

const Reference& reference(const std::string& dir) {
    static Reference ref;
    if (!ref.tune_menu.empty()) return ref;
    PtyTerminal term;
    EXPECT_TRUE(start(term, dir, 0));
    EXPECT_TRUE(term.wait_for("silence"));
    read_until_quiet(term, 1000);
    ref.tune_menu = screen_of(term);
    ref.tune_menu_bytes = term.bytes_read;
    EXPECT_TRUE(on_to_the_main_menu(term));
    read_until_quiet(term, 1000);
    term.send("\x1b[B");
    read_until_quiet(term, 1000);
    ref.main_menu = screen_of(term);
    return ref;
}

// Problems in the bytes: an escape sequence or a UTF-8 character that another
// one cuts into, or that the output ends inside.
std::vector<std::string> split_sequences(const std::string& out) {
    std::vector<std::string> found;
    for (size_t i = 0; i < out.size();) {
        uint8_t b = static_cast<uint8_t>(out[i]);
        if (b == 0x1B) {
            size_t j = i + 1;
            if (j < out.size() && out[j] == '[') {
                j++;
                while (j < out.size() && out[j] >= 0x20 && out[j] <= 0x3F)
                    j++;
            }
            if (j >= out.size() || out[j] < 0x40 || out[j] > 0x7E) {
                found.push_back("escape sequence cut at " + std::to_string(i));
                i = j;
                continue;
            }
            i = j + 1;
        } else if (b >= 0x80) {
            int length = (b & 0xE0) == 0xC0   ? 2
                         : (b & 0xF0) == 0xE0 ? 3
                         : (b & 0xF8) == 0xF0 ? 4
                                              : 1;
            bool whole = length > 1 && i + length <= out.size();
            for (int k = 1; whole && k < length; k++)
                whole = (static_cast<uint8_t>(out[i + k]) & 0xC0) == 0x80;
            if (!whole) found.push_back("character cut at " + std::to_string(i));
            i += whole ? length : 1;
        } else {
            i++;
        }
    }
    return found;
}

// The last set of each of the 16 entries is the terminal's own colour, as it
// reported it (an xterm's).
testing::AssertionResult palette_given_back(const PtyTerminal& term) {
    for (int n = 0; n < 16; n++) {
        std::string set = "\x1b]4;" + std::to_string(n) + ";";
        size_t last = term.raw.rfind(set);
        std::string want = set + "rgb:" + XTERM_PALETTE[n] + "\x1b\\";
        if (last == std::string::npos)
            return testing::AssertionFailure() << "entry " << n << " never set";
        if (term.raw.compare(last, want.size(), want) != 0)
            return testing::AssertionFailure() << "entry " << n << " is left as "
                                               << testing::PrintToString(term.raw.substr(last, 30));
    }
    return testing::AssertionSuccess();
}

class SlowLink : public testing::Test {
  protected:
    void SetUp() override { dir = issue_dir(); }
    std::string dir;
};

TEST_F(SlowLink, StartUpKeepsTheProgramsClockAndEndsOnTheExactScreen) {
    HeadlessRun headless = run_headless(dir, "");
    int64_t program_ms = std::stoll(headless.field("time_ms"));
    ASSERT_GT(program_ms, 3000); // the banner's pauses and the fades
    const Reference& ref = reference(dir);

    PtyTerminal term;
    ASSERT_TRUE(start(term, dir, SLOW_LINK));
    int64_t shown_ms = read_until_shown(term, ref.tune_menu);
    ASSERT_GE(shown_ms, 0) << "the tune menu never showed in full\n"
                           << differences(screen_of(term), ref.tune_menu) << term.screen_text();
    RecordProperty("shown_ms", std::to_string(shown_ms));
    RecordProperty("program_ms", std::to_string(program_ms));
    EXPECT_LE(shown_ms, program_ms * 105 / 100 + 300)
        << "program clock " << program_ms << " ms, " << term.bytes_read << " bytes";
    read_until_quiet(term, 500);
    EXPECT_TRUE(screen_of(term) == ref.tune_menu) << term.screen_text();
    EXPECT_TRUE(split_sequences(term.raw).empty()) << split_sequences(term.raw).front();
}

TEST_F(SlowLink, AKeyDuringAFadeCutsItAndItsScreenComesAtOnce) {
    const Reference& ref = reference(dir);
    PtyTerminal term;
    ASSERT_TRUE(start(term, dir, SLOW_LINK));
    ASSERT_GE(read_until_shown(term, ref.tune_menu), 0) << term.screen_text();
    ASSERT_TRUE(on_to_the_main_menu(term));
    int64_t key_ms = now_ms() - term.started_ms;
    term.send("\x1b[B");
    int64_t shown_ms = read_until_shown(term, ref.main_menu);
    ASSERT_GE(shown_ms, 0) << differences(screen_of(term), ref.main_menu) << term.screen_text();
    // The whole fade lasts 1.26 s; cut, the full colours follow the key as
    // soon as the link has carried one screen.
    RecordProperty("key_to_screen_ms", std::to_string(shown_ms - key_ms));
    EXPECT_LT(shown_ms - key_ms, 1000);
}

TEST_F(SlowLink, TinyReadsNeverSplitASequenceAndTheLastScreenIsExact) {
    const Reference& ref = reference(dir);
    PtyTerminal term;
    // Reads of 7 bytes at 8 KB/s: nearly every write the program makes is
    // taken only in part.
    ASSERT_TRUE(start(term, dir, 8000, 7));
    ASSERT_GE(read_until_shown(term, ref.tune_menu, 40000), 0)
        << differences(screen_of(term), ref.tune_menu) << term.screen_text();
    read_until_quiet(term, 500); // the frame's end, after the last cell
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
    const Reference& ref = reference(dir);
    PtyTerminal term;
    ASSERT_TRUE(start(term, dir, SLOW_LINK, 1024, true));
    ASSERT_GE(read_until_shown(term, ref.tune_menu), 0)
        << differences(screen_of(term), ref.tune_menu) << term.screen_text();
    EXPECT_EQ(term.palette_queries, 16);
    EXPECT_GT(term.palette_sets, 16 * 2); // the fades go by the palette
    RecordProperty("tune_menu_bytes", std::to_string(term.bytes_read));
    RecordProperty("tune_menu_bytes_24bit", std::to_string(ref.tune_menu_bytes));
    EXPECT_LT(term.bytes_read, ref.tune_menu_bytes / 2);

    ASSERT_TRUE(on_to_the_main_menu(term));
    read_until_quiet(term, 500);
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
