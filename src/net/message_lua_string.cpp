#include "net/message_lua_string.h"

#include <stdexcept>
#include <string>

namespace orn {

std::shared_ptr<OrnMessageLuaString> OrnMessageLuaString::create(IOrnReadStream& stream, int32_t size) {
    std::shared_ptr<OrnMessageLuaString> msg;
    {
        std::lock_guard lock(sPoolLock);
        if (!sMessageQueue.empty()) {
            msg = std::move(sMessageQueue.front());
            sMessageQueue.pop_front();
        }
    }
    if (!msg) msg = std::make_shared<OrnMessageLuaString>();
    msg->init(stream, size);
    return msg;
}

void OrnMessageLuaString::clear(const std::shared_ptr<OrnMessageLuaString>& msg) {
    if (!msg) return;
    std::lock_guard lock(sPoolLock);
    sMessageQueue.push_back(msg);
}

size_t OrnMessageLuaString::poolSize() {
    std::lock_guard lock(sPoolLock);
    return sMessageQueue.size();
}

void OrnMessageLuaString::init(IOrnReadStream& stream, int32_t size) {
    if (size < 1)
        throw std::runtime_error("a frame of " + std::to_string(size) + " bytes has no room for its zip flag");
    stream.readByte();  // the zip flag: nothing compresses by it
    length = size - 1;
    if (mBuffer.size() < static_cast<size_t>(length)) mBuffer = std::vector<uint8_t>(static_cast<size_t>(length));
    stream.read(mBuffer, length);
}

}  // namespace orn
