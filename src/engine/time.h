#pragma once

#include <cstdint>

namespace orn::engine {

// Frame time, advanced by Engine::step. During the passes of frame N, frameCount() is N
// (the first frame is 1) and the delta times are those of frame N. Main thread only.
class Time {
public:
    // Seconds of the current frame, multiplied by timeScale().
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // Negative or non-finite scales are refused (logged, scale unchanged); 0 freezes time().
    static void setTimeScale(float scale);
    static int64_t frameCount();
    // Sum of the scaled and unscaled frame times.
    static double time();
    static double unscaledTime();
    // Wall-clock seconds since the engine started (or was last reset); with simulated
    // real time, the sum of the unscaled frame times instead, so that a fixed-step run
    // (and a test) sees the device clock advance with its frames.
    static double realtimeSinceStartup();
    static void setSimulatedRealtime(bool simulated);

private:
    friend class Engine;
    static void beginFrame(float unscaledSeconds);
    static void reset();
};

}  // namespace orn::engine
