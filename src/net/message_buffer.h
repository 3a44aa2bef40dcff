#pragma once
// The in-memory message with which scripts build outgoing messages and parse received
// ones. Layout: [zip flag: 1][message id: 2, big-endian][payload]. Framing for sending
// prepends a 2-byte length (endCode). Spare messages wait in a pool that script code
// fills; nothing here puts messages back. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>

#include "engine/host_object.h"
#include "net/byte_stream.h"
#include "net/message_stream.h"

namespace orn {

class OrnMessageBase : public HostObject, public IOrnMessage, public OrnByteStream {
protected:
    // Messages come from create(); subclasses pass the key on from their own factories.
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    static constexpr int32_t kHeaderLength = 3;
    // The largest message a 2-byte frame length can announce.
    static constexpr int32_t kMaxFramedLength = 0xFFFF;

    explicit OrnMessageBase(ConstructionKey) {}

    // Oldest spare from the pool (or a new one), header written, position 3.
    static std::shared_ptr<OrnMessageBase> create(uint16_t typeID);
    // Oldest spare from the pool (or a new one) holding the payload read from `stream`.
    static std::shared_ptr<OrnMessageBase> create(IOrnReadStream& stream, int32_t size);

    // Rewinds, clears the content and writes the header for `typeID`; payload writes follow.
    void init(uint16_t typeID);
    // Reads a message of `size` bytes (header included) from `stream`: the zip flag and id
    // go into isZip and mMsgType, the payload into this object, read from position 0. A
    // size below the header length throws std::runtime_error before anything is read.
    void init(IOrnReadStream& stream, int32_t size);

    // Named forms for script code, which cannot choose an overload.
    void writeFloat(float value) { write(value); }
    void writeShort(int16_t value) { write(value); }
    void writeLong(int64_t value) { write(value); }
    void writeInt(int32_t value) { write(value); }
    void writeString(std::string_view value) { write(value); }
    void writeBytes(std::span<const uint8_t> data, int32_t length) { write(data, length); }
    void writeByte(uint8_t value) { write(value); }
    void writeChar(int8_t value) { write(value); }
    void writeBool(bool value) { write(value); }

    // Rewinds and empties the content; the storage and the pool are untouched.
    void clear() override { truncate(); }
    const std::vector<uint8_t>& getBuffer() const override { return OrnByteStream::getBuffer(); }
    int32_t getLength() const override { return OrnByteStream::getLength(); }
    void resetPosition() override { rewind(); }
    uint16_t getMsgType() const override { return mMsgType; }
    bool doData() override { return false; }
    bool isValid() override { return true; }

    // Rewrites the header (zip flag 0, id) over an empty content, then lets code() append
    // the payload: anything written before is discarded. `stream` is not used.
    virtual void preCode(IOrnWriteStream& stream);
    // Writes [length: 2][the message's bytes] to `stream`. A message longer than 65535
    // bytes cannot be framed: logged, nothing written, false.
    virtual bool endCode(IOrnWriteStream& stream);
    virtual bool code() { return true; }
    virtual bool decode(IOrnReadStream& stream) { return true; }
    void preDecode(IOrnReadStream& stream) {}
    bool endDecode(IOrnReadStream& stream) { return decode(stream); }

    static inline std::deque<std::shared_ptr<OrnMessageBase>> sMessageQueue;

    // Read from the header; always false in messages built here. Nothing compresses by it.
    bool isZip = false;
    uint16_t mMsgType = 0;

private:
    static std::shared_ptr<OrnMessageBase> fromPool();
    void writeHeader();
    void traceSend(uint16_t framedLength) const;
};

using MessagePtr = std::shared_ptr<OrnMessageBase>;

}  // namespace orn
