/*
 * Checks 32-bit operations against worked results, each computed while the table is built and
 * named in the failure message.
 */
#include "script/bit.h"

#include <gtest/gtest.h>

namespace orn {
namespace {

TEST(CsBitTest, Operations) {
    struct Case {
        const char* name;
        uint32_t result;
        uint32_t expected;
    };
    // Shift counts wrap at 32, so 33 shifts by 1 and 32 by 0. Shifting the top bit right by 31
    // gives 1, where a sign-filling shift would give all ones.
    const Case cases[] = {
        {"bnot", CsBit::bnot(0), 0xFFFFFFFFu},
        {"band", CsBit::band(0xF0F0F0F0u, 0x0FF00FF0u), 0x00F000F0u},
        {"bor", CsBit::bor(0xF0000000u, 0x0000000Fu), 0xF000000Fu},
        {"bxor", CsBit::bxor(0xFFFF0000u, 0xFF00FF00u), 0x00FFFF00u},
        {"lshift by 33 is by 1", CsBit::lshift(1, 33), 2},
        {"lshift drops the top bits", CsBit::lshift(0x80000001u, 1), 2},
        {"rshift zero-fills", CsBit::rshift(0x80000000u, 31), 1},
        {"rshift by 32 is by 0", CsBit::rshift(0x12345678u, 32), 0x12345678u},
        {"bswap", CsBit::bswap(0x01020304u), 0x04030201u},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

}  // namespace
}  // namespace orn
