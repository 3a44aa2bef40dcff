#pragma once
// The check-id generator's linear congruential step, shared with the game server, which
// replays the client's sequence from the same seed to check every message id. Both ends
// include this header; changing a constant here breaks every deployed server.
//
// The constants are the 48-bit family of the POSIX drand48 functions: a full-period
// generator modulo 2^48 (the increment is odd and the multiplier is 1 mod 4). A draw
// replaces the state by one step and yields the fraction state / 2^48 in [0, 1).

#include <cstdint>

namespace orn {

struct OrnPseudoRandomParams {
    static constexpr uint64_t multiplier = 0x5DEECE66Dull;
    static constexpr uint64_t increment = 0xBull;
    static constexpr int stateBits = 48;
    static constexpr uint64_t stateMask = (uint64_t{1} << stateBits) - 1;

    // Unsigned arithmetic wraps modulo 2^64, which 2^48 divides, so the mask gives the
    // exact state modulo 2^48.
    static constexpr uint64_t nextState(uint64_t state) { return (state * multiplier + increment) & stateMask; }
    static constexpr double fraction(uint64_t state) {
        return static_cast<double>(state) / static_cast<double>(uint64_t{1} << stateBits);
    }
    // A check id: Next(max) of the client, f * max truncated.
    static constexpr uint32_t scale(uint64_t state, uint32_t max) {
        return static_cast<uint32_t>(fraction(state) * static_cast<double>(max));
    }
};

static_assert(OrnPseudoRandomParams::stateBits < 64);
static_assert(OrnPseudoRandomParams::increment % 2 == 1);
static_assert(OrnPseudoRandomParams::multiplier % 4 == 1);

}  // namespace orn
