#pragma once

#include <cstdint>

namespace orn::engine {

// The current local wall-clock time as 100-nanosecond ticks since 0001-01-01 00:00 of
// the proleptic Gregorian calendar (the local time zone's offset applied).
int64_t localTimeTicks();

}  // namespace orn::engine
