/*
 * Builds outgoing messages and loads received ones into reusable objects. Both create() overloads
 * take an object through fromPool() and initialise it again, which overwrites the content, id and
 * zip flag of its earlier use. For sending, preCode() must come before endCode(), which copies the
 * finished content behind its length into the given stream.
 */
#include "net/message_buffer.h"

#include <stdexcept>
#include <string>

#include "core/config.h"
#include "core/log.h"

namespace orn {

std::shared_ptr<OrnMessageBase> OrnMessageBase::fromPool() {
    if (sMessageQueue.empty()) return std::make_shared<OrnMessageBase>(ConstructionKey{});
    auto message = sMessageQueue.front();
    sMessageQueue.pop_front();
    // A null entry in the pool is used up and replaced by a new message.
    return message ? message : std::make_shared<OrnMessageBase>(ConstructionKey{});
}

std::shared_ptr<OrnMessageBase> OrnMessageBase::create(uint16_t typeID) {
    auto message = fromPool();
    message->init(typeID);
    return message;
}

std::shared_ptr<OrnMessageBase> OrnMessageBase::create(IOrnReadStream& stream, int32_t size) {
    auto message = fromPool();
    message->init(stream, size);
    return message;
}

void OrnMessageBase::writeHeader() {
    truncate();
    write(uint8_t{0});
    write(mMsgType);
}

void OrnMessageBase::init(uint16_t typeID) {
    mMsgType = typeID;
    isZip = false;
    writeHeader();
}

void OrnMessageBase::init(IOrnReadStream& stream, int32_t size) {
    if (size < kHeaderLength)
        throw std::runtime_error("OrnMessageBase.init: a message of " + std::to_string(size) +
                                 " bytes cannot hold its 3-byte header");
    isZip = stream.readBool();
    mMsgType = static_cast<uint16_t>(stream.readShort());
    std::vector<uint8_t> payload = stream.read(size - kHeaderLength);
    truncate();
    writeRaw(payload);
    // Writing the payload left the position at its end; reads must start at its first byte.
    rewind();
}

void OrnMessageBase::preCode(IOrnWriteStream& stream) {
    writeHeader();
    code();
}

bool OrnMessageBase::endCode(IOrnWriteStream& stream) {
    int32_t length = getLength();
    if (length > kMaxFramedLength) {
        OrnLog::LogError("endCode: message " + std::to_string(mMsgType) + " is " + std::to_string(length) +
                             " bytes, more than a 2-byte frame length can carry",
                         OrnLog::LogType::Network);
        return false;
    }
    if (OrnConfig::isDebugNetWorkInDeep) traceSend(static_cast<uint16_t>(length));
    // The cast keeps the bit pattern: 40000 becomes -25536, and both are the bytes 0x9C 0x40.
    stream.write(static_cast<int16_t>(length));
    stream.write(std::span<const uint8_t>(getBuffer()), length);
    return true;
}

void OrnMessageBase::traceSend(uint16_t framedLength) const {
    std::string line = "DebugNetWorkInDeep : send -> " + std::to_string(mMsgType) + " --> ";
    auto add = [&line](uint8_t b) {
        line += std::to_string(b);
        line += ',';
    };
    // The length is not part of the content, so its two bytes are rebuilt for the trace: 300 shows
    // as 1,44.
    add(static_cast<uint8_t>(framedLength >> 8));
    add(static_cast<uint8_t>(framedLength & 0xFF));
    for (uint8_t b : content().first(framedLength)) add(b);
    OrnLog::Log(line, OrnLog::LogType::Network);
}

}  // namespace orn
