#pragma once
// Number <-> byte conversions in either byte order (every multi-byte number of the wire
// format goes through them), MD5 digests, and the clear-and-null helpers for script
// references. `asc` true means most significant byte first.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/script_references.h"

namespace orn {

class OrnUtility {
public:
    static std::vector<uint8_t> getBytes(int16_t s, bool asc);
    static std::vector<uint8_t> getBytes(int32_t s, bool asc);
    static std::vector<uint8_t> getBytes(int64_t s, bool asc);
    // Fixed point with two decimals: the bytes of the int32 s * 100, truncated toward zero
    // (saturated at the int32 range; NaN gives 0).
    static std::vector<uint8_t> getBytes(float s, bool asc);

    // Read the first 2, 4 or 8 bytes; a shorter buffer throws std::out_of_range.
    static int16_t getShort(std::span<const uint8_t> buf, bool asc);
    static int32_t getInt(std::span<const uint8_t> buf, bool asc);
    static int64_t getLong(std::span<const uint8_t> buf, bool asc);
    // getInt / 100.
    static float getFloat(std::span<const uint8_t> buf, bool asc);

    // The float's wire integer: s * 100 in single precision, truncated and saturated.
    static int32_t toFixedPoint(float s);

    // 32 lower-case hex digits.
    static std::string MD5Encrypt(std::string_view strText);
    // Throws std::runtime_error "GetMD5HashFromFile() fail,error:" + cause.
    static std::string GetMD5HashFromFile(const std::string& fileName);

    // clear() on the held function, table or delegate, if any, then drops it, so the
    // script references go at once rather than with the last owner.
    template <class Ref>
    static void safeClear(std::shared_ptr<Ref>& d) {
        if (d) d->clear();
        d.reset();
    }
};

}  // namespace orn
