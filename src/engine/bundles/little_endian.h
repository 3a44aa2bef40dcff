#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace orn::engine {

// Fixed-width unsigned integers in little-endian order, whatever the host's order.
template <class T>
void appendLittleEndian(std::vector<uint8_t>& out, T value) {
    static_assert(std::is_unsigned_v<T>);
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads from a byte span without ever passing its end: a read that does not fit
// returns false and leaves the value and the position unchanged.
class LittleEndianReader {
public:
    explicit LittleEndianReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    template <class T>
    bool read(T& value) {
        static_assert(std::is_unsigned_v<T>);
        if (remaining() < sizeof(T)) return false;
        T result = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) result |= static_cast<T>(bytes_[at_ + i]) << (8 * i);
        at_ += sizeof(T);
        value = result;
        return true;
    }

    bool readString(std::size_t length, std::string& text) {
        if (remaining() < length) return false;
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return true;
    }

    std::size_t remaining() const { return bytes_.size() - at_; }

private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace orn::engine
