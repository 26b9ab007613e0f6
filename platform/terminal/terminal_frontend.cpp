// The terminal frontend: shows the emulated PC in the user's terminal and feeds
// it the keys typed there. The terminal is always given back usable: every way
// out restores its modes, shows its cursor and resets its colours.
#include "platform/audio_out.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/screen_text.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/vga/vga_raster.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

Terminal terminal;

namespace {

constexpr int64_t LONE_ESC_WAIT_NS = 30'000'000;
// The terminal's bell rings at most this often.
constexpr int64_t BELL_INTERVAL_NS = 250'000'000;

} // namespace

bool terminal_size(int* columns, int* rows) {
    winsize ws{};
    if (ioctl(terminal.out_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return false;
    *columns = ws.ws_col;
    *rows = ws.ws_row;
    return true;
}

DecodedKeys feed_decoder(KeyDecoder& decoder, uint8_t byte) {
    DecodedKeys keys;
    key_decoder_feed(decoder, byte, keys);
    if (keys.osc_reply && terminal.palette.asked) {
        take_palette_reply(terminal.palette.reported,
                           std::string_view(decoder.osc, static_cast<size_t>(decoder.osc_length)));
    }
    return keys;
}

// The restore bytes, made once, mark that the switch was made.
void use_palette_once_reported() {
    if (!palette_fully_reported(terminal.palette.reported) || terminal.palette.restore_length != 0)
        return;
    terminal.palette.restore_length = format_palette_restore(
        terminal.palette.reported, terminal.palette.restore, sizeof terminal.palette.restore);
    if (terminal.palette.restore_length == 0) return;
    terminal_screen_set_color_mode(terminal.screen, ColorMode::PALETTE);
}

void show_too_small_message(int columns, int rows) {
    char message[160];
    int n = std::snprintf(message, sizeof message,
                          "\x1b[0m\x1b[2J\x1b[Hlucidawn needs 80x25.\r\nThis terminal is %dx%d."
                          "\r\nMake it larger to go on.",
                          columns, rows);
    terminal.output.changed = true;
    queue_output(std::string_view(message, static_cast<size_t>(n)));
    terminal_screen_forget_pen(terminal.screen);
}

namespace {

void take_key(const DecodedKeys& keys) {
    for (int i = 0; i < keys.count; i++) {
        if (keys.keys[i].extended)
            pc_push_extended_key(keys.keys[i].code);
        else
            pc_push_key_byte(keys.keys[i].code);
    }
}

[[noreturn]] void hang_up() {
    terminal.signals.hung_up = true;
    frontend_exit(129);
}

// Reads what the terminal has sent and decodes it into the key buffer. A raw
// terminal (VMIN and VTIME 0) answers an empty queue with a zero-length read;
// its hang-up shows as EIO here, or as POLLHUP before.
void read_input() {
    uint8_t buffer[256];
    for (;;) {
        ssize_t n = read(terminal.in_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EIO && terminal.input.is_tty) hang_up();
        if (n == 0 && !terminal.input.is_tty) {
            // A file or pipe that has ended stays readable: polling it again
            // would spin. No key comes any more.
            terminal.input.ended = true;
            return;
        }
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; i++)
            take_key(feed_decoder(terminal.input.decoder, buffer[i]));
        terminal.input.last_read_ns = monotonic_ns();
        if (n < static_cast<ssize_t>(sizeof buffer)) return;
    }
}

// What poll reported for standard input.
void take_input(short revents) {
    if (terminal.input.is_tty && (revents & (POLLHUP | POLLERR))) hang_up();
    if (revents & (POLLIN | POLLHUP | POLLERR)) read_input();
    use_palette_once_reported();
}

void drain_wake_pipe() {
    char buffer[64];
    while (read(terminal.signals.wake_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

void handle_resize() {
    terminal.signals.resized = 0;
    int columns = 0, rows = 0;
    if (!terminal_size(&columns, &rows)) return;
    bool fits = columns >= SCREEN_COLUMNS && rows >= SCREEN_ROWS;
    if (!fits) {
        show_too_small_message(columns, rows);
    } else {
        if (!terminal.fits || terminal.screen.origin_row + SCREEN_ROWS - 1 > rows) {
            terminal.screen.origin_row = 1;
            queue_output("\x1b[0m\x1b[2J");
            terminal_screen_forget_pen(terminal.screen);
        }
        terminal.screen.repaint_all = true;
    }
    terminal.fits = fits;
}

// Waits for input, a signal or the deadline (0: no deadline), keeping the
// blink and the lone-Esc timeouts meanwhile.
void wait_for_events(int64_t deadline_ns) {
    int64_t now = monotonic_ns();
    int64_t until = deadline_ns;
    auto earliest = [&](int64_t t) {
        if (until == 0 || t < until) until = t;
    };
    if (key_decoder_pending(terminal.input.decoder))
        earliest(terminal.input.last_read_ns + LONE_ESC_WAIT_NS);
    if (terminal.fits && screen_has_blink(pc)) earliest(terminal.clock.next_blink_ns);
    timespec timeout{};
    timespec* timeout_ptr = nullptr;
    if (until != 0) {
        int64_t wait_ns = until > now ? until - now : 0;
        timeout.tv_sec = static_cast<time_t>(wait_ns / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(wait_ns % 1'000'000'000);
        timeout_ptr = &timeout;
    }
    // A negative descriptor is left out of the poll.
    int in_fd = terminal.input.ended ? -1 : terminal.in_fd;
    // The terminal's readiness matters only while output waits for it.
    int out_fd = terminal.output.outbox.empty() ? -1 : terminal.out_fd;
    pollfd fds[3] = {
        {in_fd, POLLIN, 0}, {terminal.signals.wake_pipe[0], POLLIN, 0}, {out_fd, POLLOUT, 0}};
    int ready = ppoll(fds, 3, timeout_ptr, nullptr);
    now = monotonic_ns();
    if (ready > 0 && (fds[2].revents & (POLLHUP | POLLERR))) hang_up();
    if (ready > 0 && (fds[1].revents & POLLIN)) drain_wake_pipe();
    if (ready > 0 && fds[2].revents != 0) flush_output();
    exit_on_signal();
    if (ready > 0) take_input(fds[0].revents);
    if (key_decoder_pending(terminal.input.decoder) &&
        now - terminal.input.last_read_ns >= LONE_ESC_WAIT_NS) {
        DecodedKeys keys;
        key_decoder_flush(terminal.input.decoder, keys);
        take_key(keys);
    }
    if (terminal.signals.resized) handle_resize();
    if (terminal.signals.continued) {
        terminal.signals.continued = 0;
        catch_stop_signal(); // the stop itself went through the default action
        if (terminal.input.is_tty) set_nonblocking(); // the stop gave the flags back too
        enter_raw_mode();
        terminal.screen.repaint_all = true;
        terminal.screen.terminal_cursor_shown = true;
        terminal_screen_forget_pen(terminal.screen);     // the shell ran meanwhile
        terminal_screen_forget_palette(terminal.screen); // the stop set it back
    }
    if (now >= terminal.clock.next_blink_ns) {
        terminal.screen.blink_on = !terminal.screen.blink_on;
        terminal.clock.next_blink_ns = now + VGA_CHARACTER_BLINK_PHASE_NS;
    }
    frontend_present();
}

} // namespace

void frontend_reset() {
    restore_terminal_now(false);
    restore_stderr();
    for (int& fd : terminal.signals.wake_pipe) {
        if (fd >= 0) close(fd);
    }
    terminal = Terminal{};
}

namespace {

// The terminal was too small to show the last screen: its text instead, in
// place of the size message, so that its last words (an error's, say) reach
// the user.
void show_final_text() {
    ScreenTextForm form;
    form.line_end = "\r\n";
    form.end_last_line = false;
    std::string text = "\x1b[0m\x1b[2J\x1b[H" + screen_text(pc.screen, form);
    write_until_taken(terminal.out_fd, text.data(), text.size());
}

} // namespace

void frontend_present() {
    if (!terminal.fits) return;
    queue_frame();
    prepare_restore_sequence();
}

void frontend_wait_for_key() {
    while (pc.keys.count == 0)
        wait_for_events(0);
}

void frontend_poll_keys() {
    exit_on_signal();
    flush_output();
    if (terminal.input.ended) return;
    pollfd p{terminal.in_fd, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) take_input(p.revents);
}

void frontend_pause_ms(uint32_t ms) {
    int64_t deadline = next_pause_deadline_ns(&terminal.clock.pause_deadline_ns, ms);
    while (monotonic_ns() < deadline)
        wait_for_events(deadline);
}

uint64_t frontend_now_ms() {
    return static_cast<uint64_t>((monotonic_ns() - terminal.clock.epoch_ns) / 1'000'000);
}

void frontend_fetch_file(const char*) {}

void frontend_beep() {
    // The PC beeps for every key a full buffer drops: a paste would ring the
    // terminal's bell thousands of times.
    int64_t now = monotonic_ns();
    if (terminal.clock.last_bell_ns != 0 && now - terminal.clock.last_bell_ns < BELL_INTERVAL_NS)
        return;
    // Never behind a frame the terminal is slow to take: that frame could
    // no longer be cut.
    if (!terminal.output.outbox.empty()) return;
    terminal.clock.last_bell_ns = now;
    queue_output("\a");
}

void frontend_trace(std::string_view) {}

void frontend_write_stdout(std::string_view text) {
    terminal.output.pending_stdout.append(text);
}

void frontend_notice(std::string_view text) {
    std::string line = "lucidawn: " + std::string(text) + "\n";
    // Standard error on the terminal would land on the magazine's screen: the
    // line waits for the terminal to be given back.
    if (terminal.host.saved_stderr >= 0)
        terminal.output.pending_notice += line;
    else
        std::fputs(line.c_str(), stderr);
}

void frontend_exit(int code) {
    // The sound stops at once, however long the terminal then takes; while
    // standard error still goes nowhere.
    audio_shutdown();
    // The last screen stays on the terminal, whose own colours come back.
    if (!terminal.signals.hung_up && terminal.screen.color_mode == ColorMode::PALETTE)
        terminal_screen_set_color_mode(terminal.screen, terminal.palette.fallback_mode);
    frontend_present();
    // From here on, a signal cannot cut the terminal's last bytes short: the
    // last frame if the terminal takes it soon, then, however long a stalled
    // terminal takes, the restore. Only a hang-up ends the wait.
    terminal.signals.giving_back = 1;
    if (!terminal.signals.hung_up) end_output_cleanly(monotonic_ns() + 2'000'000'000);
    restore_terminal_now(true);
    restore_stderr();
    // What the program wrote to standard output appears at its cursor, as DOS
    // would have shown it; then, as COMMAND.COM did, a line end, so that the
    // shell's prompt comes back below the program's last line.
    if (!terminal.signals.hung_up) {
        if (!terminal.fits) show_final_text();
        write_until_taken(terminal.out_fd, terminal.output.pending_stdout.data(),
                          terminal.output.pending_stdout.size());
        write_until_taken(terminal.out_fd, "\r\n", 2);
    }
    // Below the last screen, where the shell's prompt comes back.
    std::fputs(terminal.output.pending_notice.c_str(), stderr);
    std::fflush(stdout);
    _exit(code);
}
