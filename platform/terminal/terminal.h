// State of the terminal frontend.
#pragma once

#include "platform/host_clock.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_palette.h"
#include "platform/terminal/terminal_screen.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <termios.h>

// The host terminal's own settings as the program found them, given back by
// every way out.
struct TerminalHostModes {
    termios saved_modes{};
    bool modes_changed = false;
    int saved_in_flags = 0;
    int saved_out_flags = 0;
    int saved_stderr = -1;
};

// What the terminal sends: keys, and replies, read by one decoder from the
// start to the end.
struct TerminalInput {
    bool is_tty = false; // standard input is a terminal too (standard output always is)
    bool ended = false;  // standard input is not a terminal and reached its end
    KeyDecoder decoder;
    int64_t last_read_ns = 0;
};

// What goes to the terminal, and the bytes that undo it.
struct TerminalOutput {
    std::string outbox;         // bytes the terminal has not taken yet
    size_t frame_length = 0;    // the last frame's bytes, when it ends the outbox; else 0
    std::string pending_stdout; // the program's standard output, shown at exit
    std::string pending_notice; // the way's notice, when standard error is the terminal
    uint64_t frames_written = 0;
    uint64_t bytes_written = 0;
    bool changed = false; // frames went out: colours set, cursor hidden
    // Bytes that give the terminal back; kept ready so that a signal handler
    // can write them without building anything.
    char restore_sequence[64] = "\x1b[0m\x1b[?25h";
    size_t restore_length = 10;
};

// The terminal's 16 colours as it reported them, set back before the rest
// when the frames have set them (PALETTE mode).
struct TerminalPaletteState {
    bool asked = false;
    TerminalPalette reported;
    ColorMode fallback_mode = ColorMode::TRUECOLOR; // the mode without the palette
    char restore[512] = {};
    size_t restore_length = 0;
};

// What the signal handlers and a hang-up tell the main thread.
struct TerminalSignals {
    volatile sig_atomic_t hung_up = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t exit_signal = 0; // SIGINT, SIGTERM, SIGHUP or SIGQUIT received
    // The main thread writes the terminal's last bytes: a further exit signal
    // only hurries it (hurried), never ends the process before the restore.
    volatile sig_atomic_t giving_back = 0;
    volatile sig_atomic_t hurried = 0;
    int wake_pipe[2] = {-1, -1}; // signals wake the waiting loop through it
};

// The program's clock and the moments the waiting loop keeps.
struct TerminalClock {
    int64_t epoch_ns = 0;
    int64_t pause_deadline_ns = 0;
    int64_t next_blink_ns = 0;
    int64_t last_bell_ns = 0;
};

// The terminal frontend's one record; Terminal{} is its state before the
// start. restore_terminal_now, run from signal handlers too, reads only plain
// members: the descriptors, host, and the restore bytes of output and palette.
struct Terminal {
    int in_fd = 0;
    int out_fd = 1;
    bool fits = true; // at least 80x25
    TerminalScreen screen;
    TerminalHostModes host;
    TerminalInput input;
    TerminalOutput output;
    TerminalPaletteState palette;
    TerminalSignals signals;
    TerminalClock clock;
};

extern Terminal terminal;

// Takes over the terminal: raw mode, signal handlers, the cursor's row. Ends
// the program with a message when standard output is no terminal
// (terminal_start.cpp).
void terminal_start();

// Shared by the start and the waiting loop (terminal_frontend.cpp).
// The terminal's size; false when it cannot tell.
bool terminal_size(int* columns, int* rows);
// Returns the keys byte completes; a palette reply among them is taken.
DecodedKeys feed_decoder(KeyDecoder& decoder, uint8_t byte);
// Once the terminal has reported its 16 colours, the frames set them.
void use_palette_once_reported();
// In place of the screen while the terminal is smaller than 80x25.
void show_too_small_message(int columns, int rows);

// Writes everything, waiting while the terminal is slow; gives up on a gone or
// stalled terminal. Returns how many bytes went out.
size_t write_all(int fd, const char* data, size_t size);
// Writes everything however long the terminal takes, giving up only when it
// is gone (a hang-up). Async-signal-safe. Returns how many bytes went out.
size_t write_until_taken(int fd, const char* data, size_t size);

// Output that never blocks (terminal_output.cpp).
// Writes what the terminal takes now.
void flush_output();
// Queues bytes that are not a frame (a message, a bell).
void queue_output(std::string_view bytes);
// Renders the newest screen after what the terminal will surely get.
void queue_frame();
// Waits for the outbox to empty, until the deadline at most.
void drain_output(int64_t deadline_ns);
// Before a way out: the outbox sent within the deadline (sooner when a signal
// hurries it), or else only to the end of the run the terminal is inside, so
// that the restoring bytes stand on their own; that end waits for the
// terminal as long as it takes.
void end_output_cleanly(int64_t deadline_ns);

// Giving the terminal back (terminal_modes.cpp).
void enter_raw_mode();
// Both descriptors' flags as saved, with O_NONBLOCK.
void set_nonblocking();
// Async-signal-safe: only write(), poll(), tcsetattr() and fcntl(). On a
// quit the bytes wait for the terminal for as long as it takes
// (until_taken); elsewhere (a stop, a crash) for 10 s without progress.
void restore_terminal_now(bool until_taken);
// Readies what restore_terminal_now writes: the cursor ends where the
// emulated one stands.
void prepare_restore_sequence();
void install_signal_handlers();
// Again after a stop, which went through the default action.
void catch_stop_signal();
// Ends the program from the main thread once an exit signal has come.
void exit_on_signal();
// Library messages on standard error must not land on the screen.
void silence_stderr();
void restore_stderr();
void restore_at_exit();
