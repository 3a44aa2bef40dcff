/*
 * Reads and writes big-endian values at one shared position over a growable buffer. Reads go
 * through take, which pads with zeros where the content or the read limit ends; writes go through
 * writeRaw, which overwrites at the position and extends the content when it runs past the end.
 * Since both share the position, a stream that was just written needs rewind or setPosition before
 * it is read back. The position stays at or below the content length, so writing leaves no gap.
 */
#include "net/byte_stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "core/utility.h"

namespace orn {

namespace {
// The wire is big-endian.
constexpr bool kAsc = true;
}  // namespace

// mBuffer is declared before mLength and so is initialized first; the size is taken from the
// moved-in bytes.
OrnByteStream::OrnByteStream(std::vector<uint8_t> content) : mBuffer(std::move(content)), mLength(mBuffer.size()) {}

void OrnByteStream::setPosition(size_t position) { mPosition = std::min(position, mLength); }

void OrnByteStream::truncate() {
    mLength = 0;
    mPosition = 0;
}

// Running short is no error here: the position advances by the bytes really copied, not by the
// padding.
void OrnByteStream::take(std::span<uint8_t> out) {
    size_t n = std::min(out.size(), remaining());
    if (n > 0) std::memcpy(out.data(), mBuffer.data() + mPosition, n);
    std::fill(out.begin() + static_cast<ptrdiff_t>(n), out.end(), uint8_t{0});
    mPosition += n;
}

template <class T>
T OrnByteStream::readNumber() {
    // A number cut off by the end is completed with zero bytes: with just 0x01 left, readShort
    // sees 01 00 and returns 256.
    std::array<uint8_t, sizeof(T)> bytes;
    take(bytes);
    if constexpr (sizeof(T) == 1)
        return static_cast<T>(bytes[0]);
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(OrnUtility::getShort(bytes, kAsc));
    else if constexpr (sizeof(T) == 4)
        return static_cast<T>(OrnUtility::getInt(bytes, kAsc));
    else
        return static_cast<T>(OrnUtility::getLong(bytes, kAsc));
}

size_t OrnByteStream::checkedCount(int32_t count, const char* reader) const {
    if (count < 0) throw std::runtime_error(std::string(reader) + ": negative byte count " + std::to_string(count));
    // With 10 bytes left, counts up to 65545 pass, and what lies past the 10 reads as zeros. The
    // check comes before the callers allocate.
    if (static_cast<size_t>(count) > remaining() + kMaxReadPastEnd)
        throw std::runtime_error(std::string(reader) + ": byte count " + std::to_string(count) + " runs past the " +
                                 std::to_string(remaining()) + " bytes left in the stream");
    return static_cast<size_t>(count);
}

std::vector<uint8_t> OrnByteStream::checkedRead(int32_t count, const char* reader) {
    std::vector<uint8_t> bytes(checkedCount(count, reader));
    take(bytes);
    return bytes;
}

float OrnByteStream::readFloat() {
    std::array<uint8_t, 4> bytes;
    take(bytes);
    return OrnUtility::getFloat(bytes, kAsc);
}

double OrnByteStream::readDouble() { return static_cast<double>(readNumber<int64_t>()); }
int16_t OrnByteStream::readShort() { return readNumber<int16_t>(); }
int32_t OrnByteStream::readInt() { return readNumber<int32_t>(); }
int64_t OrnByteStream::readLong() { return readNumber<int64_t>(); }
uint8_t OrnByteStream::readByte() { return readNumber<uint8_t>(); }
int8_t OrnByteStream::readChar() { return readNumber<int8_t>(); }
bool OrnByteStream::readBool() { return readByte() != 0; }
uint16_t OrnByteStream::readUshort() { return readNumber<uint16_t>(); }
uint32_t OrnByteStream::readUint() { return readNumber<uint32_t>(); }
uint64_t OrnByteStream::readUlong() { return readNumber<uint64_t>(); }

std::string OrnByteStream::readString() {
    // The prefix is a signed 16-bit byte count, so one of 0x8000 or above arrives negative and
    // throws.
    std::vector<uint8_t> bytes = checkedRead(readShort(), "readString");
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> OrnByteStream::read(int32_t count) { return checkedRead(count, "read"); }

// Straight into the caller's array: a pooled buffer of the right size costs no allocation.
void OrnByteStream::read(std::vector<uint8_t>& buff, int32_t count) {
    size_t n = checkedCount(count, "read");
    // The buffer grows but does not shrink: bytes after the first n keep their old values, so the
    // caller must go by count, not by buff.size().
    if (buff.size() < n) buff.resize(n);
    take({buff.data(), n});
}

void OrnByteStream::write(float value) { writeRaw(OrnUtility::getBytes(value, kAsc)); }
void OrnByteStream::write(int16_t value) { writeRaw(OrnUtility::getBytes(value, kAsc)); }
void OrnByteStream::write(int32_t value) { writeRaw(OrnUtility::getBytes(value, kAsc)); }
void OrnByteStream::write(int64_t value) { writeRaw(OrnUtility::getBytes(value, kAsc)); }

// "abc" goes out as 00 03 and its three bytes. The limit is the largest int16_t, which keeps the
// prefix from turning negative for readString. The size counts bytes, not characters.
void OrnByteStream::write(std::string_view value) {
    if (value.size() > kMaxStringBytes)
        throw std::runtime_error("write(string): " + std::to_string(value.size()) + " bytes exceed the " +
                                 std::to_string(kMaxStringBytes) + "-byte limit of a message string");
    write(static_cast<int16_t>(value.size()));
    writeRaw({reinterpret_cast<const uint8_t*>(value.data()), value.size()});
}

void OrnByteStream::write(std::span<const uint8_t> data, int32_t length) {
    if (length < 0 || static_cast<size_t>(length) > data.size())
        throw std::runtime_error("write(bytes): length " + std::to_string(length) + " outside the " +
                                 std::to_string(data.size()) + " bytes given");
    writeRaw(data.first(static_cast<size_t>(length)));
}

void OrnByteStream::writeRaw(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    // Bytes of our own storage (a message framed into itself) must survive the growth.
    std::less<const uint8_t*> before;
    // std::less gives a total order even for pointers into unrelated arrays, where the built-in <
    // does not. The copy lies outside mBuffer, so the nested call goes straight on to the write.
    const uint8_t* begin = mBuffer.data();
    if (!before(bytes.data(), begin) && before(bytes.data(), begin + mBuffer.size())) {
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        writeRaw(copy);
        return;
    }
    size_t end = mPosition + bytes.size();
    if (end > mBuffer.size()) mBuffer.resize(end);
    std::memcpy(mBuffer.data() + mPosition, bytes.data(), bytes.size());
    mPosition = end;
    // Rewriting earlier bytes, such as a length at the front, must not cut off the content behind
    // them.
    mLength = std::max(mLength, end);
}

}  // namespace orn
