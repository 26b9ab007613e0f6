/*
 * Keeps a global pty whose master side a background thread drains and counts, so writes to the
 * slave side do not stall on a full buffer. pty_sink_open starts the reader, pty_sink_wait_for
 * polls bytes_read, and pty_sink_close closes the slave so the reader's read fails and the thread
 * can be joined.
 */
#include "bench/pty_sink.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtySink pty_sink;

namespace {

void read_until_closed() {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(pty_sink.master_fd, buffer, sizeof buffer);
        if (n <= 0) return; // EIO once the slave side is closed
        pty_sink.bytes_read += static_cast<uint64_t>(n);
    }
}

} // namespace

bool pty_sink_open() {
    termios modes{};
    cfmakeraw(&modes); // bytes through unchanged: no CR added to LF
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (openpty(&pty_sink.master_fd, &pty_sink.slave_fd, nullptr, &modes, &size) != 0) {
        return false;
    }
    pty_sink.reader = std::thread(read_until_closed);
    return true;
}

void pty_sink_wait_for(uint64_t total_bytes) {
    // 10000 waits of 100 µs make about a second at most; on timeout it returns without telling.
    for (int i = 0; i < 10000 && pty_sink.bytes_read < total_bytes; i++)
        usleep(100);
}

void pty_sink_close() {
    if (pty_sink.slave_fd < 0) return;
    close(pty_sink.slave_fd);
    pty_sink.reader.join();
    close(pty_sink.master_fd);
    // Set to -1 so a second close returns at once.
    pty_sink.slave_fd = pty_sink.master_fd = -1;
}
