/*
 * Makes random 128-bit identifiers and converts them to and from dashed hexadecimal text. parse
 * and toString both go byte by byte in array order and share dashAfter, so they agree on where the
 * dashes stand.
 */
#include "engine/guid.h"

#include <random>

#include "engine/hex_digit.h"

namespace orn::engine {

namespace {

constexpr std::string_view hexDigits = "0123456789abcdef";

// Byte positions after which the text form puts a dash.
constexpr bool dashAfter(std::size_t byteIndex) {
    // Splits the 16 bytes into groups of 4, 2, 2, 2 and 6, which is 8-4-4-4-12 in digits.
    return byteIndex == 3 || byteIndex == 5 || byteIndex == 7 || byteIndex == 9;
}

}  // namespace

Guid Guid::newGuid() {
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    Guid guid;
    for (std::size_t i = 0; i < guid.bytes.size(); i += 8) {
        uint64_t word = generator();
        for (std::size_t j = 0; j < 8; ++j) guid.bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    // Sets the version and variant bits and keeps the other bits random: 0xAB becomes 0x4B here,
    // and 0xFF becomes 0xBF in byte 8.
    guid.bytes[6] = static_cast<uint8_t>((guid.bytes[6] & 0x0F) | 0x40);
    guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
    return guid;
}

std::optional<Guid> Guid::parse(std::string_view text) {
    // 32 digits and 4 dashes make 36, so after this check no index below can pass the end.
    if (text.size() != 36) return std::nullopt;
    Guid guid;
    std::size_t at = 0;
    for (std::size_t i = 0; i < guid.bytes.size(); ++i) {
        const int high = hexDigitValue(text[at]);
        const int low = hexDigitValue(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        guid.bytes[i] = static_cast<uint8_t>(high << 4 | low);
        at += 2;
        if (dashAfter(i)) {
            if (text[at] != '-') return std::nullopt;
            ++at;
        }
    }
    return guid;
}

std::string Guid::toString() const {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += hexDigits[bytes[i] >> 4];
        text += hexDigits[bytes[i] & 0x0F];
        if (dashAfter(i)) text += '-';
    }
    return text;
}

}  // namespace orn::engine
