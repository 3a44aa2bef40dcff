/*
 * Turns numbers into byte vectors and back, and computes MD5 digests as text. The byte order is
 * handled in two templates, toBytes and fromBytes, which the public overloads wrap. Floats travel
 * as a four-byte count of hundredths: toFixedPoint runs before toBytes, and a division by 100
 * follows fromBytes. Both MD5 functions fill a context of their own and finish in hexDigest.
 */
#include "core/utility.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include <nettle/md5.h>

namespace orn {

namespace {
template <class T>
std::vector<uint8_t> toBytes(T value, bool asc) {
    using U = std::make_unsigned_t<T>;
    // Unsigned, so the right shifts below bring in zeros for negative values too. The int16_t 258
    // (0x0102) becomes {1, 2} with asc and {2, 1} without.
    U bits = static_cast<U>(value);
    std::vector<uint8_t> out(sizeof(T));
    // Least significant byte first from the value, stored from the end (asc) or the start.
    for (size_t i = 0; i < sizeof(T); ++i) {
        out[asc ? sizeof(T) - 1 - i : i] = static_cast<uint8_t>(bits & 0xFF);
        bits = static_cast<U>(bits >> 8);
    }
    return out;
}

template <class T>
T fromBytes(std::span<const uint8_t> buf, bool asc, const char* reader) {
    // Checked before the loop indexes the buffer. Bytes past sizeof(T) are ignored, so a caller
    // can pass the rest of a longer message.
    if (buf.size() < sizeof(T))
        throw std::out_of_range(std::string(reader) + ": needs " + std::to_string(sizeof(T)) + " bytes, got " +
                                std::to_string(buf.size()));
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    // Takes the most significant byte first in either order. For an int16_t with asc, FF FE builds
    // 0xFF, then 0xFFFE, which the final cast turns into -2.
    for (size_t i = 0; i < sizeof(T); ++i) bits = static_cast<U>((bits << 8) | buf[asc ? i : sizeof(T) - 1 - i]);
    return static_cast<T>(bits);
}

std::string hexDigest(md5_ctx& ctx) {
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * MD5_DIGEST_SIZE);
    for (uint8_t b : digest) {
        // High half first, so the byte 0x3A is written as "3a".
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 0xF]);
    }
    return text;
}

std::runtime_error md5FileError(const std::string& cause) {
    return std::runtime_error("GetMD5HashFromFile() fail,error:" + cause);
}
}  // namespace

std::vector<uint8_t> OrnUtility::getBytes(int16_t s, bool asc) { return toBytes(s, asc); }
std::vector<uint8_t> OrnUtility::getBytes(int32_t s, bool asc) { return toBytes(s, asc); }
std::vector<uint8_t> OrnUtility::getBytes(int64_t s, bool asc) { return toBytes(s, asc); }
std::vector<uint8_t> OrnUtility::getBytes(float s, bool asc) { return toBytes(toFixedPoint(s), asc); }

int32_t OrnUtility::toFixedPoint(float s) {
    float scaled = s * 100.0f;
    // NaN fails both range checks below and would reach the cast, where converting it to an
    // integer is undefined. The same holds for values out of range, hence the saturation.
    if (std::isnan(scaled)) return 0;
    // Bounds exactly representable as float: -2^31 and 2^31.
    if (scaled <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    if (scaled >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    // The cast drops the fraction: 1.239 scales to about 123.9, is sent as 123 and reads back as
    // 1.23.
    return static_cast<int32_t>(scaled);
}

int16_t OrnUtility::getShort(std::span<const uint8_t> buf, bool asc) {
    return fromBytes<int16_t>(buf, asc, "getShort");
}
int32_t OrnUtility::getInt(std::span<const uint8_t> buf, bool asc) { return fromBytes<int32_t>(buf, asc, "getInt"); }
int64_t OrnUtility::getLong(std::span<const uint8_t> buf, bool asc) { return fromBytes<int64_t>(buf, asc, "getLong"); }

float OrnUtility::getFloat(std::span<const uint8_t> buf, bool asc) {
    // The integer is converted to float before the division, so magnitudes above 2^24 can already
    // be rounded here.
    return static_cast<float>(fromBytes<int32_t>(buf, asc, "getFloat")) / 100.0f;
}

std::string OrnUtility::MD5Encrypt(std::string_view strText) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, strText.size(), reinterpret_cast<const uint8_t*>(strText.data()));
    return hexDigest(ctx);
}

std::string OrnUtility::GetMD5HashFromFile(const std::string& fileName) {
    // The deleter closes the file on every way out, including the throws below; it is not called
    // when fopen returned null.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!file) throw md5FileError(fileName + ": " + std::strerror(errno));
    md5_ctx ctx;
    md5_init(&ctx);
    uint8_t chunk[64 * 1024];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) md5_update(&ctx, n, chunk);
    // fread returns 0 at the end of the file and on an error alike. Without this check a failed
    // read would yield the digest of only the part read so far.
    if (std::ferror(file.get())) throw md5FileError(fileName + ": " + std::strerror(errno));
    return hexDigest(ctx);
}

}  // namespace orn
