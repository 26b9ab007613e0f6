// Taking the terminal at the start: its modes and the program's signals, the
// emulated screen placed under the shell's last lines, and the form of the
// frames (the colours the terminal shows, REP).
#include "platform/pc.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_palette.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/vga/vga_raster.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

ColorMode detect_color_mode() {
    const char* forced = std::getenv("LUCIDAWN_COLOR");
    if (forced != nullptr && std::strcmp(forced, "256") == 0) return ColorMode::XTERM_256;
    if (forced != nullptr && std::strcmp(forced, "truecolor") == 0) return ColorMode::TRUECOLOR;
    const char* colorterm = std::getenv("COLORTERM");
    if (colorterm != nullptr &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
        return ColorMode::TRUECOLOR;
    }
    return ColorMode::XTERM_256;
}

// The Linux console prints an OSC it does not know; a choice made by
// LUCIDAWN_COLOR stands.
bool may_ask_for_palette() {
    const char* forced = std::getenv("LUCIDAWN_COLOR");
    if (forced != nullptr &&
        (std::strcmp(forced, "256") == 0 || std::strcmp(forced, "truecolor") == 0))
        return false;
    const char* term = std::getenv("TERM");
    return term == nullptr || std::strncmp(term, "linux", 5) != 0;
}

// Asks the terminal where its cursor stands (the row under the shell's
// prompt), after its 16 colours when it may be asked for them: terminals
// answer in order, so the palette's replies, where they come, come first.
// 0 when it does not answer in time.
//
// The replies go through the key decoder the whole run reads with: one cut
// by the end of this wait is then still known to be a reply when its rest
// comes, never keys; a palette reply that completes late is taken as it
// comes.
int query_cursor_row() {
    std::string query;
    if (may_ask_for_palette()) {
        append_palette_queries(query);
        terminal.palette.asked = true;
    }
    query += "\x1b[6n";
    write_all(terminal.out_fd, query.data(), query.size());
    // Terminals answer at once; a loaded machine may take a while.
    int64_t deadline = monotonic_ns() + 1'000'000'000;
    int row = 0;
    while (row == 0) {
        int64_t left = deadline - monotonic_ns();
        if (left <= 0) break;
        pollfd p{terminal.in_fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left / 1'000'000) + 1) <= 0) break;
        // A byte at a time: keys typed after the report are the program's.
        uint8_t byte;
        if (read(terminal.in_fd, &byte, 1) <= 0) break;
        terminal.input.last_read_ns = monotonic_ns();
        // Keys typed meanwhile are dropped.
        row = feed_decoder(terminal.input.decoder, byte).cursor_row;
    }
    // A sequence the wait ended inside is a reply's (a key typed meanwhile
    // would be dropped anyway): its rest, however late, is no keys.
    key_decoder_hold_pending(terminal.input.decoder);
    return row;
}

// Glyphs go out as UTF-8 whatever the locale says; a terminal that expects
// another character set shows them garbled, so say so before starting.
void warn_unless_utf8() {
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "") == nullptr) return;
    std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    if (codeset != "UTF-8")
        std::fprintf(stderr, "lucidawn: warning: needs a UTF-8 terminal, the locale is %s\n",
                     codeset.c_str());
}

// Standard input and output, the wake pipe and the signal handlers; when
// standard input is a terminal, its modes too. Returns whether they were: a
// terminal to talk to.
bool take_terminal() {
    terminal.in_fd = STDIN_FILENO;
    terminal.out_fd = STDOUT_FILENO;
    if (!isatty(terminal.out_fd)) {
        // Frames in a file help no one, and a terminal left on standard input
        // would stay in line mode.
        std::fputs("lucidawn: standard output is not a terminal; the reader needs one.\n"
                   "lucidawn: lucidawn-headless does scripted runs without a terminal.\n",
                   stderr);
        std::exit(1);
    }
    warn_unless_utf8();
    terminal.input.is_tty = isatty(terminal.in_fd);
    if (pipe2(terminal.signals.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::perror("lucidawn: pipe");
        std::exit(1);
    }
    install_signal_handlers();
    std::atexit(restore_at_exit);
    if (!terminal.input.is_tty || tcgetattr(terminal.in_fd, &terminal.host.saved_modes) != 0)
        return false;
    // Non-blocking reads, and writes: a slow terminal must not stop the
    // program's clock. The flags are shared with the shell, so they are
    // given back with the modes; both are read before either changes, as
    // both descriptors are often the same open terminal.
    terminal.host.saved_in_flags = fcntl(terminal.in_fd, F_GETFL);
    terminal.host.saved_out_flags = fcntl(terminal.out_fd, F_GETFL);
    set_nonblocking();
    enter_raw_mode();
    return true;
}

// The emulated screen stands on the terminal's first 25 rows, and the program
// starts on the row of the shell's cursor. Returns that row, and notes
// whether 80x25 fits (assumed when there is no terminal to ask).
int place_screen(bool talking) {
    if (!talking) {
        terminal.fits = true;
        return 1;
    }
    int row = query_cursor_row();
    int columns = 0, rows = 0;
    bool sized = terminal_size(&columns, &rows);
    terminal.fits = sized && columns >= SCREEN_COLUMNS && rows >= SCREEN_ROWS;
    if (sized && row > SCREEN_ROWS) {
        // Room for the whole screen above the cursor: scroll the shell's
        // lines up so that they stay just above the program's.
        std::string scroll = "\x1b[" + std::to_string(row - SCREEN_ROWS) + "S";
        write_all(terminal.out_fd, scroll.data(), scroll.size());
        row = SCREEN_ROWS;
    }
    if (sized && !terminal.fits) show_too_small_message(columns, rows);
    return sized && row > 0 ? row : 1;
}

// How the frames are written: in the terminal's own 16 colours once it has
// reported them, else in the colours it is known to take; REP only when
// asked for.
void choose_frame_form() {
    terminal.palette.fallback_mode = detect_color_mode();
    terminal_screen_reset(terminal.screen, terminal.palette.fallback_mode, 1);
    use_palette_once_reported();
    // TERM's description is no promise (PuTTY says xterm and has no REP; tmux
    // repeats only ASCII glyphs).
    const char* rep = std::getenv("LUCIDAWN_REP");
    terminal.screen.use_rep = rep != nullptr && std::strcmp(rep, "1") == 0;
}

} // namespace

void terminal_start() {
    bool talking = take_terminal();
    int start_row = place_screen(talking);
    choose_frame_form();
    if (!terminal.fits) terminal.screen.repaint_all = true;
    pc_set_cursor_position(1, start_row);
    terminal.clock.epoch_ns = monotonic_ns();
    terminal.clock.next_blink_ns = terminal.clock.epoch_ns + VGA_CHARACTER_BLINK_PHASE_NS;
    silence_stderr();
}
