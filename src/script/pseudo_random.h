#pragma once
// A seedable generator whose sequence the game server reproduces (the network module
// draws its per-message check ids from one). Every draw operation takes exactly one step,
// so two generators with the same seed agree whatever mix of operations is used.
// Main thread only.

#include <cstdint>

#include "engine/host_object.h"

namespace orn {

class OrnPseudoRandom : public HostObject {
public:
    // Seeded with a non-negative 31-bit value from the engine's global generator.
    OrnPseudoRandom();
    explicit OrnPseudoRandom(uint64_t _seed);

    // f * max truncated: below max (0 for max 0).
    uint32_t Next(uint32_t max);
    // f itself, in [0, 1).
    double NextRange();
    // f * (max - min) + min in double precision, the difference formed in float.
    float Range(float min, float max);
    // f * (max - min) + min rounded down: in [min, max) when max > min; min when equal.
    int32_t Range(int32_t min, int32_t max);

    uint64_t seed() const { return m_seed; }
    // Restarts the sequence: the state becomes the seed and the count 0.
    void setSeed(uint64_t value);
    uint64_t nSeed() const { return m_nSeed; }
    uint32_t count() const { return m_count; }

private:
    double draw();

    uint64_t m_seed = 0;
    uint64_t m_nSeed = 0;
    uint32_t m_count = 0;
};

}  // namespace orn
