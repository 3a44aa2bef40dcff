/*
 * Keeps one clock record that beginFrame advances and the getters read. Barring a reset, deltas,
 * totals and the frame count stand still between two beginFrame calls. Only realtimeSinceStartup
 * can move within a frame, and only while real time is not simulated.
 */
#include "engine/time.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/record/input_tape.h"

namespace orn::engine {

namespace {

struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    int64_t frames = 0;
    double scaledTotal = 0;
    double unscaledTotal = 0;
    bool simulatedRealtime = false;
    // Taken when clock() is first used, and again on reset.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

Clock& clock() {
    static Clock c;
    return c;
}

}  // namespace

float Time::deltaTime() { return clock().delta; }
float Time::unscaledDeltaTime() { return clock().unscaledDelta; }
float Time::timeScale() { return clock().scale; }
int64_t Time::frameCount() { return clock().frames; }
double Time::time() { return clock().scaledTotal; }
double Time::unscaledTime() { return clock().unscaledTotal; }

double Time::realtimeSinceStartup() {
    if (clock().simulatedRealtime) return clock().unscaledTotal;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - clock().startedAt).count();
    // The value returned is the one the record layer gives back for this reading; simulated time
    // bypasses it.
    return record::readingF64(record::Kind::Clock, wall);
}

void Time::setSimulatedRealtime(bool simulated) { clock().simulatedRealtime = simulated; }

void Time::setTimeScale(float scale) {
    // NaN needs the isfinite test, since NaN < 0 is false.
    if (!std::isfinite(scale) || scale < 0) {
        Log::error(fmt::format("Time scale {} refused: it must be a finite number >= 0", scale));
        return;
    }
    clock().scale = scale;
}

void Time::beginFrame(float unscaledSeconds) {
    Clock& c = clock();
    ++c.frames;
    c.unscaledDelta = unscaledSeconds;
    // A scale set during a frame first shows in the next one. 0.02 s at scale 0.5 adds 0.01 to the
    // scaled total.
    c.delta = unscaledSeconds * c.scale;
    c.unscaledTotal += c.unscaledDelta;
    c.scaledTotal += c.delta;
}

// Also restores scale 1 and turns simulated real time off.
void Time::reset() { clock() = Clock{}; }

}  // namespace orn::engine
