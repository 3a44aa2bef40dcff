/*
 * Checks that new GUIDs carry their version and variant bits, differ from one another and survive
 * the way to text and back, and that the parser accepts only the hyphenated form of 36 characters.
 */
#include "engine/guid.h"

#include <set>

#include <gtest/gtest.h>

namespace orn::engine {
namespace {

TEST(GuidTest, NewGuidsAreRandomVersionFourAndRoundTripThroughText) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid guid = Guid::newGuid();
        EXPECT_EQ(guid.bytes[6] >> 4, 4);
        EXPECT_EQ(guid.bytes[8] >> 6, 2);
        const std::string text = guid.toString();
        ASSERT_EQ(text.size(), 36u);
        // The version digit opens byte 6: twelve digits and two hyphens come before it, hence
        // index 14.
        EXPECT_EQ(text[14], '4');
        EXPECT_EQ(Guid::parse(text), guid);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(GuidTest, ParseTakesEitherCaseAndRefusesAnythingElse) {
    const auto parsed = Guid::parse("00112233-4455-6677-8899-AABBCCDDEEFF");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->toString(), "00112233-4455-6677-8899-aabbccddeeff");
    // In order: nothing, a digit short, a digit too many, misplaced hyphens, an underscore, a
    // letter that is no hex digit.
    for (const char* bad : {"", "00112233-4455-6677-8899-aabbccddeef", "00112233-4455-6677-8899-aabbccddeeffa",
                            "0011223344556677-8899-aabbccddeeff-", "00112233-4455-6677-8899_aabbccddeeff",
                            "g0112233-4455-6677-8899-aabbccddeeff"})
        EXPECT_FALSE(Guid::parse(bad)) << bad;
}

}  // namespace
}  // namespace orn::engine
