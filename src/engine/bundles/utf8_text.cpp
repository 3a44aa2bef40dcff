/*
 * Checks a byte string in one pass: the lead byte gives the length, the first payload bits and the
 * least code point allowed, then the continuation bytes are folded in. Empty text passes.
 */
#include "engine/bundles/utf8_text.h"

#include <cstdint>

namespace orn::engine {

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        uint32_t point = 0, least = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, least = 0x10000;
        } else {
            // A stray continuation byte, or a lead of 0xF8 and above.
            return false;
        }
        // Refuses a sequence cut off by the end before text[i + k] could read past it.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the least 0x80, so it is overlong; ED A0 80 gives 0xD800, a
        // surrogate.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace orn::engine
