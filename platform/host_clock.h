// The host's real time, for the frontends that wait in it (terminal, window).
#pragma once

#include <cstdint>

int64_t monotonic_ns();

// How late a pause may start and still continue the previous one.
constexpr int64_t PAUSE_CHAIN_SLACK_NS = 50'000'000;

// The deadline of a pause of ms starting now. A pause that follows the
// previous deadline within slack_ns continues its time line, so that a run of
// pauses (a fade's 63 steps) does not drift by the drawing between them;
// sleeping to an absolute deadline keeps such a run within milliseconds of its
// length.
int64_t next_pause_deadline_ns(int64_t* previous_deadline_ns, uint32_t ms,
                               int64_t slack_ns = PAUSE_CHAIN_SLACK_NS);
