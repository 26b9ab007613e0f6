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
    std::string& box = terminal.output.outbox;
    size_t done = 0;
    while (done < box.size()) {
        ssize_t n = write(terminal.out_fd, box.data() + done, box.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) { // the terminal is gone: nothing will ever take these
            done = box.size();
            terminal.output.frame_length = 0;
            break;
        }
        done += static_cast<size_t>(n);
        terminal.output.bytes_written += static_cast<uint64_t>(n);
    }
    box.erase(0, done);
}

namespace {

// Cuts the last frame, if it is still the outbox's end, after its first run
// that has not wholly gone out.
void cut_pending_frame() {
    if (terminal.output.outbox.empty() || terminal.output.frame_length == 0) return;
    size_t sent = terminal.output.frame_length -
                  std::min(terminal.output.frame_length, terminal.output.outbox.size());
    size_t keep = cut_last_frame(terminal.screen, sent, terminal.output.frame_length);
    terminal.output.outbox.resize(terminal.output.outbox.size() -
                                  (terminal.output.frame_length - keep));
    terminal.output.frame_length = keep;
}

} // namespace

void queue_output(std::string_view bytes) {
    terminal.output.outbox.append(bytes);
    terminal.output.frame_length = 0; // the last frame is no longer the outbox's end
    flush_output();
}

void queue_frame() {
    cut_pending_frame();
    size_t before = terminal.output.outbox.size();
    render_frame(terminal.screen, pc, terminal.output.outbox);
    if (terminal.output.outbox.size() != before) {
        terminal.output.changed = true; // colours set, cursor hidden: undone at exit
        terminal.output.frames_written++;
        terminal.output.frame_length = terminal.output.outbox.size() - before;
    }
    flush_output();
}

void drain_output(int64_t deadline_ns) {
    flush_output();
    while (!terminal.output.outbox.empty() && !terminal.signals.hurried) {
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
    if (terminal.output.outbox.empty()) return;
    // A terminal that slow, or stalled, gets the rest of the current run
    // only, so that what follows does not land inside a sequence or a
    // character; the frames it has not begun are dropped.
    cut_pending_frame();
    std::string& box = terminal.output.outbox;
    terminal.output.bytes_written += write_until_taken(terminal.out_fd, box.data(), box.size());
    box.clear(); // sent, or for a terminal that is gone
    terminal.output.frame_length = 0;
}
