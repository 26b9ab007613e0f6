#include "platform/host_clock.h"

#include <ctime>

namespace {

// How late a pause may start and still continue the previous one.
constexpr int64_t PAUSE_CHAIN_SLACK_NS = 50'000'000;

} // namespace

int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int64_t next_pause_deadline_ns(int64_t* previous_deadline_ns, uint32_t ms) {
    int64_t now = monotonic_ns();
    int64_t base = now;
    if (*previous_deadline_ns != 0 && now - *previous_deadline_ns < PAUSE_CHAIN_SLACK_NS)
        base = *previous_deadline_ns;
    *previous_deadline_ns = base + static_cast<int64_t>(ms) * 1'000'000;
    return *previous_deadline_ns;
}
