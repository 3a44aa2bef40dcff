/*
 * Scrambles and unscrambles script bytes by bit rotation; Encode and Decode pass an absent input
 * through as absent.
 */
#include "script/script_file_coding.h"

namespace orn {

OrnUtils::Bytes OrnUtils::coderImpl(std::span<const uint8_t> src, bool encode) {
    const int k = rotationFor(src.size());
    const int left = encode ? k : 8 - k;  // a right rotation by k is a left rotation by 8-k
    Bytes out(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        unsigned b = src[i];
        // With 8 bytes k is 2: 0x81 encodes to 0x06, and decoding, with left 6, gives 0x81 again.
        out[i] = static_cast<uint8_t>((b << left | b >> (8 - left)) & 0xff);
    }
    return out;
}

std::optional<OrnUtils::Bytes> OrnUtils::Encode(const std::optional<Bytes>& src) {
    if (!src) return std::nullopt;
    return coderImpl(*src, true);
}

std::optional<OrnUtils::Bytes> OrnUtils::Decode(const std::optional<Bytes>& src) {
    if (!src) return std::nullopt;
    return coderImpl(*src, false);
}

}  // namespace orn
