/*
 * Reads the system clock, moves it to the year 1 epoch and the local zone, and passes the result
 * through the input tape as a Clock reading.
 */
#include "engine/local_time.h"

#include <chrono>
#include <ctime>

#include "engine/record/input_tape.h"

namespace orn::engine {

namespace {
// Ticks from 0001-01-01 to 1970-01-01: 719162 days.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;
constexpr int64_t kTicksPerSecond = 10000000;
}  // namespace

int64_t localTimeTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The broken-down time is needed only for tm_gmtoff, the zone's offset in seconds at this
    // instant: 7200 for two hours ahead, which adds 72000000000 ticks.
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const int64_t sinceEpoch =
        duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(now.time_since_epoch()).count();
    return record::readingI64(record::Kind::Clock,
                              kTicksAtUnixEpoch + sinceEpoch + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond);
}

}  // namespace orn::engine
