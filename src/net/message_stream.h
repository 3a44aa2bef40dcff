#pragma once
// The wire encoding's three faces: a message, a reader and a writer of primitives.
// Every multi-byte value is big-endian; floats travel as fixed point (value * 100 in an
// int32); strings as a 16-bit byte count and UTF-8 bytes. The message buffers and the
// socket implement the same interfaces with the same encoding.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orn {

class IOrnMessage {
public:
    virtual ~IOrnMessage() = default;
    virtual void clear() = 0;
    // The underlying storage; it may be longer than the content (see getLength()).
    virtual const std::vector<uint8_t>& getBuffer() const = 0;
    virtual int32_t getLength() const = 0;
    virtual void resetPosition() = 0;
    virtual uint16_t getMsgType() const = 0;
    virtual bool doData() = 0;
    virtual bool isValid() = 0;
};

// Reads consume their width at the current position. Past the end of the content the
// missing bytes read as 0. A negative string length or count throws std::runtime_error.
class IOrnReadStream {
public:
    virtual ~IOrnReadStream() = default;
    virtual float readFloat() = 0;
    // A signed 64-bit integer returned as a double, unscaled.
    virtual double readDouble() = 0;
    virtual int16_t readShort() = 0;
    virtual int32_t readInt() = 0;
    virtual int64_t readLong() = 0;
    virtual std::string readString() = 0;
    virtual uint8_t readByte() = 0;
    virtual int8_t readChar() = 0;
    // Any non-zero byte is true.
    virtual bool readBool() = 0;
    virtual uint16_t readUshort() = 0;
    virtual uint32_t readUint() = 0;
    virtual uint64_t readUlong() = 0;
    // A new array of `count` bytes.
    virtual std::vector<uint8_t> read(int32_t count) = 0;
    // Fills the first `count` bytes of `buff`, growing it to `count` when it is shorter.
    virtual void read(std::vector<uint8_t>& buff, int32_t count) = 0;
};

class IOrnWriteStream {
public:
    virtual ~IOrnWriteStream() = default;
    virtual void write(float value) = 0;
    virtual void write(int16_t value) = 0;
    virtual void write(uint16_t value) = 0;
    virtual void write(int64_t value) = 0;
    virtual void write(uint64_t value) = 0;
    virtual void write(int32_t value) = 0;
    virtual void write(uint32_t value) = 0;
    // Throws std::runtime_error for more than 32767 UTF-8 bytes: readers would take the
    // length prefix as negative.
    virtual void write(std::string_view value) = 0;
    // The first `length` bytes of `data`; a negative length or one beyond the data throws
    // std::runtime_error.
    virtual void write(std::span<const uint8_t> data, int32_t length) = 0;
    virtual void write(uint8_t value) = 0;
    virtual void write(int8_t value) = 0;
    virtual void write(bool value) = 0;
    virtual const std::vector<uint8_t>& getBuffer() const = 0;
    virtual int32_t getLength() const = 0;

    // A literal would otherwise pick the bool overload.
    void write(const char* value) { write(std::string_view(value)); }
};

}  // namespace orn
