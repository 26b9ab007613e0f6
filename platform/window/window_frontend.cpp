// The window frontend: shows the emulated PC in a desktop window through SDL
// and feeds it the keys pressed there. The program runs on the main thread and
// its waits are the window's event loop: a wait for a key or a pause sleeps
// in SDL until an event, the deadline, a frame that waits or the next
// visible blink phase.
//
// The terminal that started the window is left as it was: no modes, no
// drawing. Ctrl-C there, SIGTERM and SIGHUP reach the main thread as an SDL
// event (a thread of its own waits for them) and end the program at once.
// Once the program has ended by itself, its last screen goes to standard
// output as text when the window closes, as it would stay in the terminal.
#include "platform/audio_out.h"
#include "platform/frontend.h"
#include "platform/host_clock.h"
#include "platform/pc.h"
#include "platform/screen_text.h"
#include "platform/window/window.h"
#include "platform/window/window_keys.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

Window window;

namespace {

sigset_t exit_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, signal);
    return set;
}

// How long a way out gives the sound and the window to close. Either can wait
// on something that no longer answers: SDL's close joins the audio thread,
// which may sit in a write to a device or sound server that stopped taking
// sound (for good, or for seconds after a long idle), and closing the window
// makes round trips to the X server. The process then ends without them:
// the kernel closes the device and the connection all the same. A close that
// answers takes some tens of milliseconds.
constexpr auto EXIT_GRACE = std::chrono::milliseconds(500);

// The last words and the end, once, from whichever thread gets here first:
// the text of the last screen the program left (its fatal report or "MIDAS"
// error, its closing screen), then the exit.
[[noreturn]] void finish(int code) {
    window.ending.lock(); // never unlocked: the process ends here
    if (window.program_ended) {
        std::string text = screen_plain_text();
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    _exit(code);
}

// Ends the process with code once EXIT_GRACE has passed, whatever the main
// thread is waiting in.
void finish_after_grace(int code) {
    std::this_thread::sleep_for(EXIT_GRACE);
    finish(code);
}

void wait_for_exit_signal() {
    sigset_t set = exit_signals();
    int signal = 0;
    if (sigwait(&set, &signal) != 0) return;
    window.exit_signal = signal;
    // The main thread ends the process on the event; should it be stuck
    // elsewhere (the sound's close after the program ended), or the event
    // not get through (pushing it wakes the main thread through the X
    // server), the process ends all the same.
    std::thread(finish_after_grace, 128 + signal).detach();
    SDL_Event event{};
    event.type = window.signal_event;
    SDL_PushEvent(&event);
}

// Ends the process now: the sound first, then the window, then the last
// words; bounded by EXIT_GRACE.
[[noreturn]] void end_now(int code) {
    std::thread(finish_after_grace, code).detach();
    audio_shutdown();
    window_close();
    // Not SDL_Quit: it would close the audio again, which a close left
    // running (audio_shutdown) may still be doing.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    finish(code);
}

void handle_key_down(const SDL_KeyboardEvent& event) {
    DecodedKey key;
    WindowKeyAction action = window_key_down(event.keysym.sym, event.keysym.mod, &key);
    if (action == WindowKeyAction::TOGGLE_FULLSCREEN) {
        if (!event.repeat) window_toggle_fullscreen();
        return;
    }
    if (window.program_ended) {
        // Any fresh key takes the last screen away; modifiers alone do not.
        bool modifier = event.keysym.scancode >= SDL_SCANCODE_LCTRL &&
                        event.keysym.scancode <= SDL_SCANCODE_RGUI;
        if (!event.repeat && !modifier) end_now(window.exit_code);
        return;
    }
    if (action == WindowKeyAction::INTERRUPT) end_now(128 + SIGINT);
    // A held key repeats as the BIOS typematic did: each repeat is a key.
    if (action != WindowKeyAction::KEY) return;
    if (key.extended)
        pc_push_extended_key(key.code);
    else
        pc_push_key_byte(key.code);
}

void handle_event(const SDL_Event& event) {
    if (event.type == window.signal_event) end_now(128 + window.exit_signal);
    switch (event.type) {
        case SDL_QUIT: end_now(window.program_ended ? window.exit_code : 0);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                end_now(window.program_ended ? window.exit_code : 0);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                window_resized();
            else
                window.needs_render = true;
            break;
        case SDL_KEYDOWN: handle_key_down(event.key); break;
        case SDL_TEXTINPUT:
            if (!window.program_ended) {
                for (char byte : window_text_keys(event.text.text))
                    pc_push_key_byte(static_cast<uint8_t>(byte));
            }
            break;
        default: break;
    }
}

void handle_pending_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle_event(event);
}

// Sleeps until an event, the deadline (0: none), a frame that waits or the
// next visible blink phase; handles what came and shows the screen.
void wait_for_events(int64_t deadline_ns) {
    int64_t now = monotonic_ns();
    int64_t until = deadline_ns;
    int64_t wake_ns = window_next_wake_ns(now - window.epoch_ns);
    if (wake_ns >= 0) {
        wake_ns += window.epoch_ns;
        if (until == 0 || wake_ns < until) until = wake_ns;
    }
    int timeout_ms = -1;
    if (until != 0)
        timeout_ms = until > now ? static_cast<int>((until - now + 999'999) / 1'000'000) : 0;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) {
        handle_event(event);
        handle_pending_events();
    }
    frontend_present();
}

// DOS writes standard output to the screen at the cursor, as a teletype: the
// cell keeps its colour, CR and LF move, the bottom line scrolls.
void teletype(std::string_view text) {
    for (char c : text) {
        uint8_t byte = static_cast<uint8_t>(c);
        int column = std::clamp(pc.cursor_column, 1, SCREEN_COLUMNS);
        int row = std::clamp(pc.cursor_row, 1, SCREEN_ROWS);
        if (byte == '\r') {
            column = 1;
        } else if (byte == '\n') {
            row++;
        } else if (byte == '\b') {
            if (column > 1) column--;
        } else if (byte != '\a') {
            pc_cell(column, row)[0] = byte;
            if (++column > SCREEN_COLUMNS) {
                column = 1;
                row++;
            }
        }
        if (row > SCREEN_ROWS) {
            pc_scroll_up(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, pc_cell(column, SCREEN_ROWS)[1]);
            row = SCREEN_ROWS;
        }
        pc_set_cursor_position(column, row);
    }
}

} // namespace

void window_block_exit_signals() {
    sigset_t set = exit_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void window_frontend_start(bool crt_aspect) {
    window_open(crt_aspect);
    window.signal_event = SDL_RegisterEvents(1);
    std::thread(wait_for_exit_signal).detach();
    window.epoch_ns = monotonic_ns();
}

void frontend_present() {
    // Hints for the terminal's frames; the window compares whole pictures.
    pc.dac_changed = false;
    pc.screen_replaced = false;
    pc.pending_scroll_lines = 0;
    window_show(monotonic_ns() - window.epoch_ns);
}

void frontend_wait_for_key() {
    while (pc.keys.count == 0)
        wait_for_events(0);
}

void frontend_poll_keys() {
    handle_pending_events();
}

void frontend_pause_ms(uint32_t ms) {
    int64_t deadline = next_pause_deadline_ns(&window.pause_deadline_ns, ms);
    while (monotonic_ns() < deadline)
        wait_for_events(deadline);
}

uint64_t frontend_now_ms() {
    return static_cast<uint64_t>((monotonic_ns() - window.epoch_ns) / 1'000'000);
}

// Field by field: the record holds an atomic, which cannot be assigned whole.
void frontend_reset() {
    window_close();
    window.crt_aspect = false;
    window.fullscreen = false;
    window.rgb.clear();
    window.shrunk_width = 0;
    window.shrunk_height = 0;
    window.shrunk_frame = 0;
    window.shrunk_rgb.clear();
    window.shown = VgaDrawn{};
    window.needs_render = false;
    window.frame_pending = false;
    window.next_frame_ns = 0;
    window.output_width = 0;
    window.output_height = 0;
    window.signal_event = 0;
    window.exit_signal = 0;
    window.epoch_ns = 0;
    window.pause_deadline_ns = 0;
    window.program_ended = false;
    window.exit_code = 0;
    window.frames_drawn = 0;
}

void frontend_fetch_file(const char*) {}

void frontend_beep() {}

void frontend_trace(std::string_view) {}

void frontend_write_stdout(std::string_view text) {
    // On the window's screen as DOS shows it; the terminal that started the
    // window gets it with the last screen's text at the end.
    teletype(text);
}

void frontend_notice(std::string_view text) {
    // Standard error is the terminal that started the window.
    std::fprintf(stderr, "lucidawn: %.*s\n", static_cast<int>(text.size()), text.data());
}

void frontend_exit(int code) {
    // The program has ended: its sound stops, its last screen stays. Marked
    // first, so that a way out taken while the sound is slow to close still
    // leaves the last screen's text.
    window.exit_code = code;
    window.program_ended = true;
    audio_shutdown();
    frontend_present();
    for (;;)
        wait_for_events(0);
}
