/*
 * Frontend calls that do nothing here: presenting, polling, pausing, beeping and tracing are
 * empty, the clock reads 0, and waiting for a key exits with status 0.
 */
#include "platform/frontend.h"
#include "platform/pc.h"

#include <cstdio>
#include <cstdlib>
void frontend_present() {}
void frontend_wait_for_key() {
    std::exit(0);
}
void frontend_poll_keys() {}
void frontend_pause_ms(uint32_t) {}
uint64_t frontend_now_ms() {
    return 0;
}
void frontend_beep() {}
void frontend_trace(std::string_view) {}
void frontend_write_stdout(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}
void frontend_exit(int code) {
    std::fflush(stdout);
    std::exit(code);
}
