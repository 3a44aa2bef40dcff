/*
 * Reverses the byte order of a 32-bit value.
 */
#include "script/bit.h"

namespace orn {

uint32_t CsBit::bswap(uint32_t b) {
    // 0x11223344 becomes 0x44332211.
    return (b >> 24) | ((b >> 8) & 0x0000FF00u) | ((b << 8) & 0x00FF0000u) | (b << 24);
}

}  // namespace orn
