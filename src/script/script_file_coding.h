#pragma once
// The script file coding: every stored script (update folder, loose file, package entry)
// is scrambled by rotating each byte by the same count of bits. There is no key; the
// count comes from the stored length alone, so coding never changes a length.
//
// Rotation rule, shared by the loader and by `orn pack-scripts`:
//     k = (length mod 7) + 1        (1..7; the empty file has k = 1 and nothing to rotate)
// Encoding rotates each byte left by k bits, decoding rotates it right by k.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orn {

struct OrnUtils {
    using Bytes = std::vector<uint8_t>;

    static std::optional<Bytes> Encode(const std::optional<Bytes>& src);
    static std::optional<Bytes> Decode(const std::optional<Bytes>& src);
    // A new array: `src` rotated left (encode) or right (decode) by rotationFor(its length).
    static Bytes coderImpl(std::span<const uint8_t> src, bool encode);
    static int rotationFor(size_t length) { return static_cast<int>(length % 7) + 1; }
};

}  // namespace orn
