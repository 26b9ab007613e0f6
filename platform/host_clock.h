// The host's real time, for the frontends that wait in it (terminal, window).
#pragma once

#include <cstdint>

int64_t monotonic_ns();

// The deadline of a pause of ms starting now. A pause that follows the
// previous deadline closely continues its time line, so that a run of pauses
// (a fade's 63 steps) does not drift by the drawing between them; sleeping
// to an absolute deadline keeps such a run within milliseconds of its length.
int64_t next_pause_deadline_ns(int64_t* previous_deadline_ns, uint32_t ms);
