// Lua glue of the message buffers; no logic here.

#include "net/lua_net.h"

#include "lua/class_builder.h"
#include "net/http.h"
#include "net/message_buffer.h"
#include "script/value_stack.h"

namespace orn {

namespace {

constexpr const char* kModule = "OrnFramework";
using Bytes = std::vector<uint8_t>;

// The static pool as scripts reach it: OrnMessageBase.sMessageQueue:Enqueue(msg).
class MessageQueueView : public HostObject {};

}  // namespace

void registerNetClasses(lua_State* L) {
    lua::ClassBuilder<IOrnReadStream>(L, "OrnHost", "IOrnReadStream");
    lua::ClassBuilder<IOrnWriteStream>(L, "OrnHost", "IOrnWriteStream");
    // A plain stream in the wire encoding, for preCode/endCode and for parsing frames.
    lua::ClassBuilder<OrnByteStream>(L, kModule, "OrnByteStream")
        .base<IOrnReadStream>()
        .base<IOrnWriteStream>()
        .factory([](const std::optional<Bytes>& content) {
            return std::make_shared<OrnByteStream>(content.value_or(Bytes{}));
        })
        .method("content", [](const OrnByteStream& s) { return Bytes(s.content().begin(), s.content().end()); })
        .method("getLength", &OrnByteStream::getLength)
        .method("rewind", &OrnByteStream::rewind);
    lua::ClassBuilder<MessageQueueView>(L, "OrnHost", "OrnMessageQueue")
        .method("Enqueue",
                [](MessageQueueView&, const MessagePtr& m) {
                    if (m) OrnMessageBase::sMessageQueue.push_back(m);
                })
        .method("Dequeue",
                [](MessageQueueView&) -> MessagePtr {
                    if (OrnMessageBase::sMessageQueue.empty()) return nullptr;
                    auto m = OrnMessageBase::sMessageQueue.front();
                    OrnMessageBase::sMessageQueue.pop_front();
                    return m;
                })
        .property("Count", [](const MessageQueueView&) { return int32_t(OrnMessageBase::sMessageQueue.size()); })
        .method("Clear", [](MessageQueueView&) { OrnMessageBase::sMessageQueue.clear(); });

    lua::ClassBuilder<OrnMessageBase>(L, kModule, "OrnMessageBase")
        .base<HostObject>()
        .base<OrnByteStream>()
        .overloads(
            "create", [](uint16_t typeID) { return OrnMessageBase::create(typeID); },
            [](OrnByteStream& stream, int32_t size) { return OrnMessageBase::create(stream, size); })
        .staticProperty("sMessageQueue", [] { return std::make_shared<MessageQueueView>(); })
        .field("isZip", &OrnMessageBase::isZip)
        .field("mMsgType", &OrnMessageBase::mMsgType)
        .overloads(
            "init", [](OrnMessageBase& m, uint16_t typeID) { m.init(typeID); },
            [](OrnMessageBase& m, OrnByteStream& stream, int32_t size) { m.init(stream, size); })
        .method("writeFloat", &OrnMessageBase::writeFloat)
        .method("writeShort", &OrnMessageBase::writeShort)
        .method("writeLong", &OrnMessageBase::writeLong)
        .method("writeInt", &OrnMessageBase::writeInt)
        .method("writeString", [](OrnMessageBase& m, const std::string& s) { m.writeString(s); })
        .method("writeBytes", [](OrnMessageBase& m, const Bytes& data, int32_t length) { m.writeBytes(data, length); })
        .method("writeByte", &OrnMessageBase::writeByte)
        .method("writeChar", &OrnMessageBase::writeChar)
        .method("writeBool", &OrnMessageBase::writeBool)
        .method("readFloat", &OrnMessageBase::readFloat)
        .method("readDouble", &OrnMessageBase::readDouble)
        .method("readShort", &OrnMessageBase::readShort)
        .method("readInt", &OrnMessageBase::readInt)
        .method("readLong", &OrnMessageBase::readLong)
        .method("readString", &OrnMessageBase::readString)
        .method("readByte", &OrnMessageBase::readByte)
        .method("readChar", &OrnMessageBase::readChar)
        .method("readBool", &OrnMessageBase::readBool)
        .method("readUshort", &OrnMessageBase::readUshort)
        .method("readUint", &OrnMessageBase::readUint)
        .method("readUlong", &OrnMessageBase::readUlong)
        .method("read", [](OrnMessageBase& m, int32_t count) { return m.read(count); })
        // The buffer's content (getBuffer in C++ may be longer than the message).
        .method("getBuffer", [](const OrnMessageBase& m) { return Bytes(m.content().begin(), m.content().end()); })
        .method("getLength", &OrnMessageBase::getLength)
        .method("resetPosition", &OrnMessageBase::resetPosition)
        .method("clear", &OrnMessageBase::clear)
        .method("getMsgType", &OrnMessageBase::getMsgType)
        .method("doData", &OrnMessageBase::doData)
        .method("isValid", &OrnMessageBase::isValid)
        .method("preCode", [](OrnMessageBase& m, OrnByteStream& s) { m.preCode(s); })
        .method("endCode", [](OrnMessageBase& m, OrnByteStream& s) { return m.endCode(s); });

    using Text = std::optional<std::string>;
    lua::ClassBuilder<OrnNetwork_Http>(L, kModule, "OrnNetwork_Http")
        .base<OrnModule>()
        .constructor<>()
        .staticMethod("sCreateRequest", &OrnNetwork_Http::sCreateRequest)
        .method("addField", &OrnNetwork_Http::addField)
        .method("post", &OrnNetwork_Http::post)
        .method("get", &OrnNetwork_Http::get)
        .method("setConnectTimeout", &OrnNetwork_Http::setConnectTimeout)
        .method("isHasError", &OrnNetwork_Http::isHasError)
        .method("getDataAsText", &OrnNetwork_Http::getDataAsText)
        .method("getDataAsError", &OrnNetwork_Http::getDataAsError)
        .method("onUpdate", &OrnNetwork_Http::onUpdate)
        .method("clearNetworkData", &OrnNetwork_Http::clearNetworkData)
        .staticMethod("netWwwDebug", &OrnNetwork_Http::netWwwDebug)
        .staticMethod("EncryptDes", [](const Text& s, bool isUrl) { return OrnNetwork_Http::EncryptDes(s, isUrl); })
        .staticMethod("DecryptDes", [](const Text& s, bool isUrl) { return OrnNetwork_Http::DecryptDes(s, isUrl); })
        // A key that is not 8 bytes raises here and leaves the key in force.
        .staticProperty(
            "desKeyIv", [] { return OrnNetwork_Http::desKeyIv(); },
            [](const std::string& key) { OrnNetwork_Http::setDesKeyIv(key); });
}

}  // namespace orn
