// A pseudo-terminal whose far side is read as fast as the kernel hands the
// bytes over: the terminal frontend writes to a real tty, and what it wrote is
// counted there, with no terminal emulator's speed in the figures.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

struct PtySink {
    int master_fd = -1;
    int slave_fd = -1; // the frontend's side, in raw mode, 80x25
    std::atomic<uint64_t> bytes_read{0};
    std::thread reader;
};

extern PtySink pty_sink;

// Opens the pty and starts reading it; false when no pty can be had.
bool pty_sink_open();
// Waits until the reader has taken total_bytes in all (at most a second).
void pty_sink_wait_for(uint64_t total_bytes);
void pty_sink_close();
