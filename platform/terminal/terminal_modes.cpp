// Giving the terminal back: its modes, the program's signals, and standard
// error. Whatever the way out, the terminal is left usable: modes restored,
// cursor shown, colours reset.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/terminal/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

size_t write_all(int fd, const char* data, size_t size) {
    size_t written = 0;
    int stalled = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN && stalled++ < 100) { // gives up after 10 s without progress
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            break; // the terminal is gone or stalled
        }
        written += static_cast<size_t>(n);
        stalled = 0;
    }
    return written;
}

size_t write_until_taken(int fd, const char* data, size_t size) {
    size_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // A stalled terminal (a frozen link, a paused terminal) is
            // waited for; a hung-up one fails the poll or the write.
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, -1) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
            continue;
        }
        break; // the terminal is gone
    }
    return written;
}

// What the frames did to the terminal is undone even when its modes were never
// changed (standard input not a terminal).
void restore_terminal_now(bool until_taken) {
    if (terminal.output.changed) {
        // After a hang-up the write fails harmlessly; a SIGHUP sent by hand
        // still finds the terminal there.
        auto put = until_taken ? write_until_taken : write_all;
        put(terminal.out_fd, terminal.palette.restore, terminal.palette.restore_length);
        put(terminal.out_fd, terminal.output.restore_sequence, terminal.output.restore_length);
        terminal.output.changed = false;
    }
    if (!terminal.host.modes_changed) return;
    tcsetattr(terminal.in_fd, TCSAFLUSH, &terminal.host.saved_modes);
    fcntl(terminal.out_fd, F_SETFL, terminal.host.saved_out_flags);
    fcntl(terminal.in_fd, F_SETFL, terminal.host.saved_in_flags);
    terminal.host.modes_changed = false;
}

// The cursor ends where the emulated one stands, so the shell's prompt comes
// back there. A signal may cut a frame short: the synchronized update and a
// mirrored scroll's region are ended too (the region's reset homes the
// cursor, so it goes before the move).
void prepare_restore_sequence() {
    int row = terminal.screen.origin_row + pc.cursor_row - 1;
    int n = std::snprintf(terminal.output.restore_sequence, sizeof terminal.output.restore_sequence,
                          "\x1b[?2026l\x1b[0m\x1b[r\x1b[%d;%dH\x1b[?25h", row, pc.cursor_column);
    terminal.output.restore_length = n > 0 ? static_cast<size_t>(n) : 0;
}

namespace {

// From a signal handler: the main thread's wait returns and looks at the flags.
void wake_main_loop() {
    int saved = errno;
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(terminal.signals.wake_pipe[1], &byte, 1);
    errno = saved;
}

void on_fatal_signal(int sig) {
    restore_terminal_now(false);
    signal(sig, SIG_DFL);
    raise(sig);
}

// The main thread ends the program, so that the sound device is closed in
// order; it is never blocked for long (it waits in ppoll, which the wake pipe
// interrupts). A second signal ends it from here at once, once the terminal
// has its restore; but when the main thread is already writing its last
// bytes, a signal only makes it stop waiting for frames (its poll returns).
void on_exit_signal(int sig) {
    if (terminal.signals.giving_back) {
        terminal.signals.hurried = 1;
        return;
    }
    if (terminal.signals.exit_signal != 0) {
        terminal.signals.giving_back = 1;
        restore_terminal_now(true);
        _exit(128 + sig);
    }
    terminal.signals.exit_signal = sig;
    wake_main_loop();
}

} // namespace

void exit_on_signal() {
    if (terminal.signals.exit_signal != 0) frontend_exit(128 + terminal.signals.exit_signal);
}

namespace {

void on_wake_signal(int sig) {
    if (sig == SIGWINCH) terminal.signals.resized = 1;
    if (sig == SIGCONT) terminal.signals.continued = 1;
    wake_main_loop();
}

void on_stop_signal(int) {
    restore_terminal_now(false);
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP); // stops the process once this handler returns
}

} // namespace

void catch_stop_signal() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = on_stop_signal;
    sigaction(SIGTSTP, &action, nullptr);
}

namespace {

// Every other signal whose default action ends the process. One that was
// ignored when the program started stays ignored, as its parent wanted.
void catch_other_ending_signals(struct sigaction& action) {
    auto catch_if_default = [&](int sig) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            sigaction(sig, &action, nullptr);
    };
    for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS,
                    SIGTRAP, SIGIO, SIGPWR, SIGSTKFLT})
        catch_if_default(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
        catch_if_default(sig);
}

} // namespace

void install_signal_handlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_exit_signal;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(sig, &action, nullptr);
    // Give the terminal back, then end by the same signal.
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &action, nullptr);
    catch_other_ending_signals(action);
    action.sa_flags = SA_RESTART;
    action.sa_handler = on_wake_signal;
    sigaction(SIGWINCH, &action, nullptr);
    sigaction(SIGCONT, &action, nullptr);
    catch_stop_signal();
    signal(SIGPIPE, SIG_IGN);
}

void enter_raw_mode() {
    termios raw = terminal.host.saved_modes;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    // ISIG stays on: Ctrl-C and Ctrl-\ end the program through their signals.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    // NOFLSH: without it those keys (and Ctrl-Z) make the tty drop the output
    // a slow or stalled terminal has not taken yet, cutting a sequence in
    // half before the restore that follows.
    raw.c_lflag |= NOFLSH;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(terminal.in_fd, TCSAFLUSH, &raw) == 0) terminal.host.modes_changed = true;
}

void set_nonblocking() {
    fcntl(terminal.in_fd, F_SETFL, terminal.host.saved_in_flags | O_NONBLOCK);
    fcntl(terminal.out_fd, F_SETFL, terminal.host.saved_out_flags | O_NONBLOCK);
}

// Library messages on standard error must not land on the screen.
void silence_stderr() {
    if (!isatty(STDERR_FILENO)) return;
    terminal.host.saved_stderr = dup(STDERR_FILENO);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
        dup2(null_fd, STDERR_FILENO);
        close(null_fd);
    }
}

void restore_stderr() {
    if (terminal.host.saved_stderr < 0) return;
    dup2(terminal.host.saved_stderr, STDERR_FILENO);
    close(terminal.host.saved_stderr);
    terminal.host.saved_stderr = -1;
}

void restore_at_exit() {
    restore_terminal_now(true);
    restore_stderr();
}
