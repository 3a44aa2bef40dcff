#pragma once
// 32-bit bit operations for scripts, whose Lua dialect has none. Every operand and result
// is an unsigned 32-bit integer.

#include <cstdint>

namespace orn {

struct CsBit {
    static uint32_t bnot(uint32_t data) { return ~data; }
    static uint32_t band(uint32_t data, uint32_t mask) { return data & mask; }
    static uint32_t bor(uint32_t data, uint32_t mask) { return data | mask; }
    static uint32_t bxor(uint32_t data, uint32_t mask) { return data ^ mask; }
    // Shift counts are taken mod 32.
    static uint32_t lshift(uint32_t data, uint32_t mask) { return data << (mask & 31u); }
    static uint32_t rshift(uint32_t data, uint32_t mask) { return data >> (mask & 31u); }
    // The four bytes in reverse order.
    static uint32_t bswap(uint32_t b);
};

}  // namespace orn
