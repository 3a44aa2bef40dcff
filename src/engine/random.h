#pragma once

#include <cstdint>

namespace orn::engine {

// The global seedable generator scripts use (xorshift128). The same seed always gives
// the same sequence, on every platform. Main thread only.
class Random {
public:
    static void initState(int32_t seed);

    // In [min, max); min when max <= min.
    static int rangeInt(int min, int max);
    // In [min, max], both ends included (the order of the bounds does not matter).
    static float rangeFloat(float min, float max);
    // In [0, 1], both ends included.
    static float value();

private:
    friend class Engine;
    // Seeds from the OS: a fresh, unpredictable sequence.
    static void reseed();
};

}  // namespace orn::engine
