#include "engine/random.h"

#include <array>
#include <cmath>
#include <random>

#include "engine/record/input_tape.h"

namespace orn::engine {

namespace {

struct Xorshift128 {
    std::array<uint32_t, 4> s{};

    void seed(uint32_t value) {
        // Spread the seed over the four words so nearby seeds give unrelated sequences;
        // s[1] = 1812433253 * (s[0] ^ ...) + 1 is never zero with s[0], so the state never is.
        s[0] = value;
        for (uint32_t i = 1; i < s.size(); ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + i;
    }

    uint32_t next() {
        uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
};

// A recorded run keeps the seeds it drew, so that its replay draws the same sequence.
uint32_t osSeed() { return record::readingU32(record::Kind::Seed, std::random_device{}()); }

Xorshift128& generator() {
    static Xorshift128 g = [] {
        Xorshift128 fresh;
        fresh.seed(osSeed());
        return fresh;
    }();
    return g;
}

}  // namespace

void Random::initState(int32_t seed) { generator().seed(static_cast<uint32_t>(seed)); }

void Random::reseed() { generator().seed(osSeed()); }

int Random::rangeInt(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span without a division.
    const uint64_t offset = (static_cast<uint64_t>(generator().next()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(offset));
}

float Random::value() {
    // 23 bits divided by their maximum hit 0 and 1 exactly.
    constexpr uint32_t mask = (1u << 23) - 1;
    return static_cast<float>(generator().next() & mask) / static_cast<float>(mask);
}

float Random::rangeFloat(float min, float max) {
    // lerp is exact at both ends, so max itself is reachable and never overshot.
    return std::lerp(min, max, value());
}

}  // namespace orn::engine
