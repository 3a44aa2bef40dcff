#pragma once
// The fields inside a record's payload: little-endian numbers and length-prefixed strings.
// The reader never reads past its payload; a short or malformed payload makes it fail.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orn::engine::record {

class PayloadWriter {
public:
    PayloadWriter& u8(uint8_t v) {
        out_ += static_cast<char>(v);
        return *this;
    }
    PayloadWriter& u32(uint32_t v) { return raw(&v, 4); }
    PayloadWriter& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    PayloadWriter& i64(int64_t v) { return raw(&v, 8); }
    PayloadWriter& f32(float v) { return raw(&v, 4); }
    PayloadWriter& f64(double v) { return raw(&v, 8); }
    PayloadWriter& str(std::string_view s) {
        u32(static_cast<uint32_t>(s.size()));
        out_ += s;
        return *this;
    }
    std::string take() { return std::move(out_); }

private:
    // Every platform orn runs on is little-endian, so the bytes go as they lie in memory.
    PayloadWriter& raw(const void* v, size_t n) {
        out_.append(static_cast<const char*>(v), n);
        return *this;
    }
    std::string out_;
};

class PayloadReader {
public:
    explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}

    uint8_t u8() { return get<uint8_t>(); }
    uint32_t u32() { return get<uint32_t>(); }
    int32_t i32() { return get<int32_t>(); }
    int64_t i64() { return get<int64_t>(); }
    float f32() { return get<float>(); }
    double f64() { return get<double>(); }
    std::string str() {
        const uint32_t n = u32();
        if (!ok_ || n > bytes_.size() - at_) return fail();
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        return s;
    }
    // A count of items each at least `itemBytes` long that the rest of the payload can hold.
    uint32_t count(size_t itemBytes) {
        const uint32_t n = u32();
        if (ok_ && uint64_t(n) * itemBytes > bytes_.size() - at_) fail();
        return ok_ ? n : 0;
    }
    // Every field was there and nothing is left over.
    bool whole() const { return ok_ && at_ == bytes_.size(); }
    bool ok() const { return ok_; }

private:
    std::string fail() {
        ok_ = false;
        at_ = bytes_.size();
        return {};
    }
    // A number as it lies in the payload (little-endian, as in memory); 0 past the end.
    template <typename T>
    T get() {
        T v{};
        raw(&v, sizeof v);
        return v;
    }
    void raw(void* v, size_t n) {
        if (!ok_ || n > bytes_.size() - at_) {
            fail();
            return;
        }
        std::memcpy(v, bytes_.data() + at_, n);
        at_ += n;
    }
    std::string_view bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace orn::engine::record
