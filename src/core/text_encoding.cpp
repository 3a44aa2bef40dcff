/*
 * Converts file bytes to UTF-8. decodeText picks the encoding from the leading mark and strips it;
 * the UTF-16 and UTF-32 readers then build code units with unitAt and hand each code point to
 * appendUtf8. Input taken as UTF-8 is copied as it stands, without validation.
 */
#include "core/text_encoding.h"

#include <algorithm>
#include <initializer_list>

namespace orn {

namespace {

void appendUtf8(std::string& out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;  // not a character: the replacement mark
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The lead byte carries the top 4 bits and the next two carry 6 each: U+20AC becomes E2 82
        // AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code units of `width` bytes in the given order; a trailing partial unit is dropped.
uint32_t unitAt(std::span<const uint8_t> b, size_t i, int width, bool bigEndian) {
    uint32_t u = 0;
    // The caller must ensure that i + width stays within the span. Bytes 20 AC read as 0x20AC in
    // big-endian order and as 0xAC20 in little-endian.
    for (int k = 0; k < width; ++k) u |= uint32_t(b[i + k]) << (8 * (bigEndian ? width - 1 - k : k));
    return u;
}

std::string fromUtf16(std::span<const uint8_t> b, bool bigEndian) {
    std::string out;
    for (size_t i = 0; i + 2 <= b.size(); i += 2) {
        uint32_t u = unitAt(b, i, 2, bigEndian);
        // A high surrogate joins only a low one directly after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. An unpaired one goes on alone and comes out as U+FFFD, and the
        // unit after it is read separately.
        if (u >= 0xD800 && u < 0xDC00 && i + 4 <= b.size()) {
            uint32_t low = unitAt(b, i + 2, 2, bigEndian);
            if (low >= 0xDC00 && low < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        appendUtf8(out, u);
    }
    return out;
}

std::string fromUtf32(std::span<const uint8_t> b, bool bigEndian) {
    std::string out;
    for (size_t i = 0; i + 4 <= b.size(); i += 4) appendUtf8(out, unitAt(b, i, 4, bigEndian));
    return out;
}

bool startsWith(std::span<const uint8_t> b, std::initializer_list<uint8_t> mark) {
    // The size test comes first so that std::equal never reads past the end of a short input.
    return b.size() >= mark.size() && std::equal(mark.begin(), mark.end(), b.begin());
}

}  // namespace

std::string decodeText(std::span<const uint8_t> b) {
    // UTF-32 LE first: its mark begins with the UTF-16 LE one.
    if (startsWith(b, {0xFF, 0xFE, 0x00, 0x00})) return fromUtf32(b.subspan(4), false);
    if (startsWith(b, {0x00, 0x00, 0xFE, 0xFF})) return fromUtf32(b.subspan(4), true);
    if (startsWith(b, {0xFF, 0xFE})) return fromUtf16(b.subspan(2), false);
    if (startsWith(b, {0xFE, 0xFF})) return fromUtf16(b.subspan(2), true);
    if (startsWith(b, {0xEF, 0xBB, 0xBF})) b = b.subspan(3);
    return std::string(b.begin(), b.end());
}

}  // namespace orn
