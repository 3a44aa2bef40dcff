/*
 * Checks that Random repeats its sequence for a given seed and keeps to its ranges, where integers
 * exclude the upper end and floats include both. The generator is shared static state, so the
 * tests seed it before drawing.
 */
#include "engine/random.h"

#include <climits>

#include <gtest/gtest.h>

namespace orn::engine {
namespace {

std::vector<float> draw(int32_t seed) {
    Random::initState(seed);
    std::vector<float> values;
    // Alternates both kinds of draw, so the sequence must also repeat when they are mixed.
    for (int i = 0; i < 20; ++i)
        values.push_back(i % 2 ? Random::value() : static_cast<float>(Random::rangeInt(0, 1000)));
    return values;
}

TEST(RandomTest, ASeedAlwaysGivesTheSameSequence) {
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_EQ(draw(0), draw(0));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_NE(draw(0), draw(-1));
}

TEST(RandomTest, IntegersStayInsideHalfOpenRanges) {
    Random::initState(7);
    struct Case {
        int min, max;
    };
    // INT_MIN to INT_MAX is 4294967295 wide, more than an int can hold.
    for (const Case& c : {Case{0, 10}, Case{-5, 5}, Case{3, 4}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 2, INT_MAX},
                          Case{INT_MIN, INT_MIN + 1}}) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        bool sawMin = false;
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::rangeInt(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            sawMin |= value == c.min;
        }
        // In 2000 draws the minimum can be expected to turn up only in a narrow range. The width
        // is taken in 64 bits, since an int would overflow.
        if (int64_t{c.max} - c.min <= 10) {
            EXPECT_TRUE(sawMin);
        }
    }
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::rangeInt(5, 5), 5);
    EXPECT_EQ(Random::rangeInt(9, 2), 9);
}

TEST(RandomTest, FloatsStayInsideClosedRanges) {
    Random::initState(11);
    struct Case {
        float a, b;
    };
    // The bounds may come in reverse, as with 10 and -10, and equal bounds give that very value.
    for (const Case& c : {Case{0, 1}, Case{-2.5f, 2.5f}, Case{10, -10}, Case{3, 3}, Case{1e-7f, 2e-7f}}) {
        const float low = std::min(c.a, c.b), high = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            const float value = Random::rangeFloat(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float value = Random::value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

}  // namespace
}  // namespace orn::engine
