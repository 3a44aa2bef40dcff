#include "net/message_lua_string.h"

#include <stdexcept>
#include <string>

namespace orn {

std::shared_ptr<OrnMessageLuaString> OrnMessageLuaString::create(IOrnReadStream& stream, int32_t size) {
    // Each thread draws from a stash of its own and refills it with the whole pool under one
    // lock, so a receive of many frames takes the lock about once.
    thread_local std::vector<std::shared_ptr<OrnMessageLuaString>> stash;
    if (stash.empty()) {
        std::lock_guard lock(sPoolLock);
        stash.assign(std::make_move_iterator(sMessageQueue.rbegin()), std::make_move_iterator(sMessageQueue.rend()));
        sMessageQueue.clear();
    }
    std::shared_ptr<OrnMessageLuaString> msg;
    if (!stash.empty()) {
        msg = std::move(stash.back());
        stash.pop_back();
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

void OrnMessageLuaString::clear(std::vector<std::shared_ptr<OrnMessageLuaString>>& msgs) {
    if (msgs.empty()) return;
    {
        std::lock_guard lock(sPoolLock);
        for (auto& msg : msgs)
            if (msg) sMessageQueue.push_back(std::move(msg));
    }
    msgs.clear();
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
