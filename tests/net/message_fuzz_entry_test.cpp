#include "net/message_fuzz_entry.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/config.h"
#include "net/message_buffer.h"

namespace orn {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(MessageFuzzEntryTest, HostileInputsNeitherCrashNorThrow) {
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x00}},
        {"truncated header", {0x00, 0x02, 0x01, 0x00}},
        {"frame longer than the data", {0xFF, 0xFF, 0x00, 0x00, 0x01}},
        // Selector 5 reads a string whose length 0x8000 is negative.
        {"negative string length", {0x00, 0x06, 0x00, 0x00, 0x01, 0x05, 0x80, 0x00}},
        // Selector 13 reads a count of 0x7FFFFFFF; selector 12 a count of -1.
        {"huge count", {0x00, 0x08, 0x00, 0x00, 0x01, 0x0D, 0x7F, 0xFF, 0xFF, 0xFF}},
        {"negative count", {0x00, 0x06, 0x00, 0x00, 0x01, 0x0C, 0xFF, 0xFF}},
        {"empty frames", {0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fuzzMessageReader(c.data.data(), c.data.size()), 0);
    }
    EXPECT_EQ(fuzzMessageReader(nullptr, 0), 0);
}

TEST(MessageFuzzEntryTest, RandomBytesFromFixedSeeds) {
    for (uint32_t seed : {1u, 2u, 3u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        std::mt19937 gen(seed);
        Bytes data(4096);
        for (auto& b : data) b = static_cast<uint8_t>(gen());
        // Small frame lengths now and then, so that many frames parse.
        for (size_t i = 0; i + 1 < data.size(); i += 64) data[i] = 0;
        EXPECT_EQ(fuzzMessageReader(data.data(), data.size()), 0);
    }
    OrnMessageBase::sMessageQueue.clear();
}

}  // namespace
}  // namespace orn
