// The terminal's output never blocks the program. Bytes wait in the outbox
// and go out as fast as the terminal takes them. When the terminal is behind,
// a new frame does not queue behind the old one: the old one is cut after its
// last run the terminal is sure to get, and the new frame draws everything the
// terminal lacks from there. So a slow link shows fewer steps of a fade, never
// a later one, and always the newest screen at the end.
#include "platform/terminal/terminal.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

void flush_output() {
    std::string& box = terminal.outbox;
    size_t done = 0;
    while (done < box.size()) {
        ssize_t n = write(terminal.out_fd, box.data() + done, box.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) { // the terminal is gone: nothing will ever take these
            done = box.size();
            terminal.frame_length = 0;
            break;
        }
        done += static_cast<size_t>(n);
        terminal.bytes_written += static_cast<uint64_t>(n);
    }
    box.erase(0, done);
}

namespace {

// Cuts the last frame, if it is still the outbox's end, after its first run
// that has not wholly gone out.
void cut_pending_frame() {
    if (terminal.outbox.empty() || terminal.frame_length == 0) return;
    size_t sent = terminal.frame_length - std::min(terminal.frame_length, terminal.outbox.size());
    size_t keep = cut_last_frame(terminal.screen, sent, terminal.frame_length);
    terminal.outbox.resize(terminal.outbox.size() - (terminal.frame_length - keep));
    terminal.frame_length = keep;
}

} // namespace

void queue_output(std::string_view bytes) {
    terminal.outbox.append(bytes);
    terminal.frame_length = 0; // the last frame is no longer the outbox's end
    flush_output();
}

void queue_frame() {
    cut_pending_frame();
    size_t before = terminal.outbox.size();
    render_frame(terminal.screen, pc, terminal.outbox);
    if (terminal.outbox.size() != before) {
        terminal.output_changed = true; // colours set, cursor hidden: undone at exit
        terminal.frames_written++;
        terminal.frame_length = terminal.outbox.size() - before;
    }
    flush_output();
}

void drain_output(int64_t deadline_ns) {
    flush_output();
    while (!terminal.outbox.empty()) {
        int64_t left = deadline_ns - monotonic_ns();
        if (left <= 0) return;
        pollfd p{terminal.out_fd, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(left / 1'000'000) + 1) < 0 && errno != EINTR) return;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return;
        flush_output();
    }
}

void end_output_cleanly(int64_t deadline_ns) {
    drain_output(deadline_ns);
    if (terminal.outbox.empty()) return;
    // A terminal that slow gets the rest of the current run only, so that
    // what follows does not land inside a sequence or a character.
    cut_pending_frame();
    drain_output(monotonic_ns() + 1'000'000'000);
}
