#pragma once
// A growable in-memory byte stream that reads and writes the wire encoding at one
// position: the storage of the message buffers, and a stand-in peer for the socket.
// Storage is never shortened; the content ends at `contentLength()`, and reads past it
// give zeros.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/message_stream.h"

namespace orn {

class OrnByteStream : public IOrnReadStream, public IOrnWriteStream {
public:
    // Zero padding that one read may add past the end of the content; a count asking for
    // more is an error, so a hostile count cannot make a read allocate without bound.
    static constexpr size_t kMaxReadPastEnd = 65535;
    static constexpr size_t kMaxStringBytes = 32767;

    OrnByteStream() = default;
    // Reads start at the first byte of `content`.
    explicit OrnByteStream(std::vector<uint8_t> content);

    float readFloat() override;
    double readDouble() override;
    int16_t readShort() override;
    int32_t readInt() override;
    int64_t readLong() override;
    std::string readString() override;
    uint8_t readByte() override;
    int8_t readChar() override;
    bool readBool() override;
    uint16_t readUshort() override;
    uint32_t readUint() override;
    uint64_t readUlong() override;
    std::vector<uint8_t> read(int32_t count) override;
    void read(std::vector<uint8_t>& buff, int32_t count) override;

    using IOrnWriteStream::write;
    void write(float value) override;
    void write(int16_t value) override;
    void write(uint16_t value) override { write(static_cast<int16_t>(value)); }
    void write(int64_t value) override;
    void write(uint64_t value) override { write(static_cast<int64_t>(value)); }
    void write(int32_t value) override;
    void write(uint32_t value) override { write(static_cast<int32_t>(value)); }
    void write(std::string_view value) override;
    void write(std::span<const uint8_t> data, int32_t length) override;
    void write(uint8_t value) override { writeRaw({&value, 1}); }
    void write(int8_t value) override { write(static_cast<uint8_t>(value)); }
    void write(bool value) override { write(static_cast<uint8_t>(value ? 1 : 0)); }

    // The storage, which may run past the content.
    const std::vector<uint8_t>& getBuffer() const override { return mBuffer; }
    // The position: after writing a message, its length in bytes.
    int32_t getLength() const override { return static_cast<int32_t>(mPosition); }

    size_t position() const { return mPosition; }
    // Clamped to the content.
    void setPosition(size_t position);
    size_t contentLength() const { return mLength; }
    // Bytes readable before the read end (the content's end unless limitReads moved it).
    size_t remaining() const { return readEnd() > mPosition ? readEnd() - mPosition : 0; }
    // Reads stop at `end` (clamped to the content) as if the content ended there: a frame's
    // handler cannot read into the next frame. unlimitReads() lifts it.
    void limitReads(size_t end) { mReadLimit = end; }
    void unlimitReads() { mReadLimit = kNoLimit; }
    std::span<const uint8_t> content() const { return {mBuffer.data(), mLength}; }
    void rewind() { mPosition = 0; }
    // Empties the content (the storage stays) and rewinds.
    void truncate();

protected:
    void writeRaw(std::span<const uint8_t> bytes);

private:
    // Copies up to out.size() bytes from the position and zeroes the rest.
    void take(std::span<uint8_t> out);
    template <class T>
    T readNumber();
    // `count` when it is a readable count, else std::runtime_error naming `reader`.
    size_t checkedCount(int32_t count, const char* reader) const;
    std::vector<uint8_t> checkedRead(int32_t count, const char* reader);

    static constexpr size_t kNoLimit = SIZE_MAX;
    size_t readEnd() const { return mReadLimit < mLength ? mReadLimit : mLength; }

    std::vector<uint8_t> mBuffer;
    size_t mLength = 0;
    size_t mPosition = 0;
    size_t mReadLimit = kNoLimit;
};

}  // namespace orn
