#include "script/pseudo_random.h"

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "engine/random.h"
#include "script/pseudo_random_params.h"

namespace orn {
namespace {

// Draws with a mix of operations picked by `picker`; every result as a double.
std::vector<double> drawMix(OrnPseudoRandom& g, uint32_t pickerSeed, int n) {
    std::mt19937 picker(pickerSeed);
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        switch (picker() % 4) {
            case 0:
                out.push_back(g.Next(65535));
                break;
            case 1:
                out.push_back(g.NextRange());
                break;
            case 2:
                out.push_back(g.Range(-2.5f, 7.25f));
                break;
            default:
                out.push_back(g.Range(-100, 100));
                break;
        }
    }
    return out;
}

TEST(OrnPseudoRandomTest, SameSeedSameSequenceWhateverTheMixOfOperations) {
    OrnPseudoRandom a(123456789), b(123456789);
    const auto first = drawMix(a, 1, 500);
    // A different mix on b: only the count of draws matters for the state.
    drawMix(b, 2, 500);
    EXPECT_EQ(a.nSeed(), b.nSeed());
    EXPECT_EQ(a.count(), 500u);
    EXPECT_EQ(b.count(), 500u);

    OrnPseudoRandom c(123456789);
    EXPECT_EQ(drawMix(c, 1, 500), first);
}

// The shared constants are the drand48 family: the C library's erand48 walks the same
// states, so a server built on it (or on the shared header) draws the same check ids.
TEST(OrnPseudoRandomTest, FractionsMatchTheDrand48Family) {
    const uint64_t seed = 0x1234ABCD5678ull;
    OrnPseudoRandom g(seed);
    unsigned short state[3] = {static_cast<unsigned short>(seed), static_cast<unsigned short>(seed >> 16),
                               static_cast<unsigned short>(seed >> 32)};
    for (int i = 0; i < 100; ++i) EXPECT_EQ(g.NextRange(), erand48(state)) << "draw " << i;

    OrnPseudoRandom checkIds(77);
    uint64_t serverState = 77;
    for (int i = 0; i < 100; ++i) {
        serverState = OrnPseudoRandomParams::nextState(serverState);
        EXPECT_EQ(checkIds.Next(0xFFFF), OrnPseudoRandomParams::scale(serverState, 0xFFFF));
    }
}

TEST(OrnPseudoRandomTest, SettingTheSeedRestartsTheSequence) {
    OrnPseudoRandom g(5);
    const double firstDraw = g.NextRange();
    g.NextRange();
    g.setSeed(5);
    EXPECT_EQ(g.count(), 0u);
    EXPECT_EQ(g.seed(), 5u);
    EXPECT_EQ(g.nSeed(), 5u);
    EXPECT_EQ(g.NextRange(), firstDraw);
    EXPECT_EQ(g.count(), 1u);
}

TEST(OrnPseudoRandomTest, RangesStayInsideTheirBounds) {
    OrnPseudoRandom g(99);
    EXPECT_EQ(g.Next(0), 0u);
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_FLOAT_EQ(g.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_LT(g.Next(std::numeric_limits<uint32_t>::max()), std::numeric_limits<uint32_t>::max());
        EXPECT_LT(g.Next(3), 3u);
        double f = g.NextRange();
        EXPECT_GE(f, 0.0);
        EXPECT_LT(f, 1.0);
        // A negative range: rounding toward zero would give -5 itself.
        int32_t negative = g.Range(-10, -5);
        EXPECT_GE(negative, -10);
        EXPECT_LT(negative, -5);
        // The full int range: its width overflows an int32.
        int32_t wide = g.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        EXPECT_LT(wide, std::numeric_limits<int32_t>::max());
        float real = g.Range(-1.0f, 1.0f);
        EXPECT_GE(real, -1.0f);
        EXPECT_LE(real, 1.0f);
    }
    // Seed 0 is a valid state: its first draw is the increment alone.
    OrnPseudoRandom zero(0);
    EXPECT_EQ(zero.NextRange(), OrnPseudoRandomParams::fraction(OrnPseudoRandomParams::increment));
}

TEST(OrnPseudoRandomTest, UnseededGeneratorsDrawA31BitSeedFromTheEngine) {
    engine::Random::initState(2024);
    OrnPseudoRandom a;
    engine::Random::initState(2024);
    OrnPseudoRandom b;
    EXPECT_EQ(a.seed(), b.seed());
    EXPECT_LT(a.seed(), uint64_t{1} << 31);
    EXPECT_EQ(a.count(), 0u);
}

}  // namespace
}  // namespace orn
