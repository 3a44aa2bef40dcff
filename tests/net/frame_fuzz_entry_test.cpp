/*
 * Feeds hand-made and seeded pseudo-random byte streams to fuzzFrameCutter and expects 0 from each
 * call; a crash or a hang shows itself only by the test not finishing.
 */
#include "net/frame_fuzz_entry.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace orn {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(FrameFuzzEntryTest, HostileStreamsNeitherCrashNorHang) {
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"only the selector", {0x00}},
        {"negative length", {0x00, 0x80, 0x00, 0x00, 0x00}},
        {"huge length, trickled", {0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0x01}},
        {"empty bodies", {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}},
        {"short prefix, body cut short", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fuzzFrameCutter(c.data.data(), c.data.size()), 0);
    }
    // Here the input lacks even the selector byte that the shortest case above holds.
    EXPECT_EQ(fuzzFrameCutter(nullptr, 0), 0);
}

TEST(FrameFuzzEntryTest, RandomStreamsFromFixedSeeds) {
    for (uint32_t seed : {1u, 7u, 99u, 2024u}) {
        SCOPED_TRACE(seed);
        std::mt19937 gen(seed);
        Bytes data(8192);
        // The cast keeps the lowest eight of the 32 bits drawn. mt19937 gives the same sequence on
        // every platform, so a failing seed can be run again.
        for (auto& b : data) b = static_cast<uint8_t>(gen());
        // Small lengths now and then, so that many frames are cut.
        for (size_t i = 1; i + 3 < data.size(); i += 48) data[i] = data[i + 1] = data[i + 2] = 0;
        EXPECT_EQ(fuzzFrameCutter(data.data(), data.size()), 0);
    }
}

}  // namespace
}  // namespace orn
