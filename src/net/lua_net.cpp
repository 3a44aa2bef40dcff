// Lua glue of the message buffers and the stream interfaces; no logic here.

#include "net/lua_net.h"

#include "lua/class_builder.h"
#include "net/http.h"
#include "net/message_buffer.h"
#include "net/script_net_message.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn {

namespace {

using Bytes = std::vector<uint8_t>;

// A static pool as scripts reach it: OrnMessageBase.sMessageQueue:Enqueue(msg).
template <class M>
class PoolView : public HostObject {};

// Exposes one pool of messages to scripts as a queue. PoolView holds no data: the functions
// registered here capture `pool` by reference, so every view of the same type works on the same
// deque, and that deque must outlive the Lua state. Both callers pass static members, which meets
// this.
template <class M>
void registerPool(lua_State* L, const char* name, std::deque<std::shared_ptr<M>>& pool) {
    lua::ClassBuilder<PoolView<M>>(L, "OrnHost", name)
        .method("Enqueue",
                [&pool](PoolView<M>&, const std::shared_ptr<M>& m) {
                    // A null message is ignored, so none enters the pool this way and a null from
                    // Dequeue keeps meaning "empty". Duplicates are not looked for: a message
                    // enqueued twice is also handed out twice.
                    if (m) pool.push_back(m);
                })
        .method("Dequeue",
                [&pool](PoolView<M>&) -> std::shared_ptr<M> {
                    // front() on an empty deque is undefined, so an empty pool answers null and
                    // the script has to test for it.
                    if (pool.empty()) return nullptr;
                    // The shared pointer is copied before pop_front() destroys the pool's own,
                    // which may be the last one holding the message. Messages leave in the order
                    // they came: after A and B are enqueued, A is returned first.
                    auto m = pool.front();
                    pool.pop_front();
                    return m;
                })
        .property("Count", [&pool](const PoolView<M>&) { return int32_t(pool.size()); })
        .method("Clear", [&pool](PoolView<M>&) { pool.clear(); });
}

// The encoding's reads and named writes, shared by every stream scripts meet: message
// buffers, plain byte streams and the socket.
void registerStreams(lua_State* L) {
    // The reads have a C++ name per type, so their member pointers are bound directly; only read()
    // goes through a lambda, which passes on the byte count.
    lua::ClassBuilder<IOrnReadStream>(L, "OrnHost", "IOrnReadStream")
        .method("readFloat", &IOrnReadStream::readFloat)
        .method("readDouble", &IOrnReadStream::readDouble)
        .method("readShort", &IOrnReadStream::readShort)
        .method("readInt", &IOrnReadStream::readInt)
        .method("readLong", &IOrnReadStream::readLong)
        .method("readString", &IOrnReadStream::readString)
        .method("readByte", &IOrnReadStream::readByte)
        .method("readChar", &IOrnReadStream::readChar)
        .method("readBool", &IOrnReadStream::readBool)
        .method("readUshort", &IOrnReadStream::readUshort)
        .method("readUint", &IOrnReadStream::readUint)
        .method("readUlong", &IOrnReadStream::readUlong)
        .method("read", [](IOrnReadStream& s, int32_t count) { return s.read(count); });
    // In C++ these are overloads of write() chosen by argument type, which a Lua number cannot
    // express. Each name therefore fixes the type in its lambda: writeShort(5) calls the int16_t
    // overload and writeLong(5) the int64_t one. A new write needs its parameter type spelled out
    // the same way, or another overload may be picked.
    lua::ClassBuilder<IOrnWriteStream>(L, "OrnHost", "IOrnWriteStream")
        .method("writeFloat", [](IOrnWriteStream& s, float v) { s.write(v); })
        .method("writeShort", [](IOrnWriteStream& s, int16_t v) { s.write(v); })
        .method("writeLong", [](IOrnWriteStream& s, int64_t v) { s.write(v); })
        .method("writeInt", [](IOrnWriteStream& s, int32_t v) { s.write(v); })
        .method("writeString", [](IOrnWriteStream& s, const std::string& v) { s.write(std::string_view(v)); })
        .method("writeBytes", [](IOrnWriteStream& s, const Bytes& data, int32_t length) { s.write(data, length); })
        .method("writeByte", [](IOrnWriteStream& s, uint8_t v) { s.write(v); })
        .method("writeChar", [](IOrnWriteStream& s, int8_t v) { s.write(v); })
        .method("writeBool", [](IOrnWriteStream& s, bool v) { s.write(v); });
}

}  // namespace

// Bases registered here come before the classes that name them: the stream interfaces, then
// OrnByteStream, OrnMessageBase and OrnScriptNetMessage. Keep to that order when adding a class.
void registerNetClasses(lua_State* L) {
    registerStreams(L);
    // A plain stream in the wire encoding, for preCode/endCode and for parsing frames.
    lua::ClassBuilder<OrnByteStream>(L, kFrameworkModule, "OrnByteStream")
        .base<IOrnReadStream>()
        .base<IOrnWriteStream>()
        .factory([](const std::optional<Bytes>& content) {
            // A missing argument gives an empty stream, ready for writing; otherwise the stream
            // starts with the given bytes. content() returns a copy, so changing it in a script
            // leaves the stream alone.
            return std::make_shared<OrnByteStream>(content.value_or(Bytes{}));
        })
        .method("content", [](const OrnByteStream& s) { return Bytes(s.content().begin(), s.content().end()); })
        .method("getLength", &OrnByteStream::getLength)
        .method("rewind", &OrnByteStream::rewind);
    // The two pools have distinct view types, PoolView being a template on the message class, so
    // each needs its own registration and name. Scripts get at them through the static properties
    // of the message classes below.
    registerPool<OrnMessageBase>(L, "OrnMessageQueue", OrnMessageBase::sMessageQueue);
    registerPool<OrnScriptNetMessage>(L, "OrnScriptNetMessagePool", OrnScriptNetMessage::sOrnScriptNetMessagePool);

    // create and init each come in two forms: a type id for a message to be filled, or a stream
    // and a size for one to be read. Each read of sMessageQueue makes a new view object, so views
    // cannot be compared to tell pools apart, though all of them reach the same queue. preCode and
    // endCode accept any IOrnWriteStream, a plain OrnByteStream included.
    lua::ClassBuilder<OrnMessageBase>(L, kFrameworkModule, "OrnMessageBase")
        .base<HostObject>()
        .base<OrnByteStream>()
        .overloads(
            "create", [](uint16_t typeID) { return OrnMessageBase::create(typeID); },
            [](IOrnReadStream& stream, int32_t size) { return OrnMessageBase::create(stream, size); })
        .staticProperty("sMessageQueue", [] { return std::make_shared<PoolView<OrnMessageBase>>(); })
        .field("isZip", &OrnMessageBase::isZip)
        .field("mMsgType", &OrnMessageBase::mMsgType)
        .overloads(
            "init", [](OrnMessageBase& m, uint16_t typeID) { m.init(typeID); },
            [](OrnMessageBase& m, IOrnReadStream& stream, int32_t size) { m.init(stream, size); })
        // The buffer's content (getBuffer in C++ may be longer than the message).
        .method("getBuffer", [](const OrnMessageBase& m) { return Bytes(m.content().begin(), m.content().end()); })
        .method("getLength", &OrnMessageBase::getLength)
        .method("resetPosition", &OrnMessageBase::resetPosition)
        .method("clear", &OrnMessageBase::clear)
        .method("getMsgType", &OrnMessageBase::getMsgType)
        .method("doData", &OrnMessageBase::doData)
        .method("isValid", &OrnMessageBase::isValid)
        .method("preCode", [](OrnMessageBase& m, IOrnWriteStream& s) { m.preCode(s); })
        .method("endCode", [](OrnMessageBase& m, IOrnWriteStream& s) { return m.endCode(s); });

    // Only create and the pool are its own here; buffer, type and coding methods come through the
    // OrnMessageBase base. This create takes a type id alone.
    lua::ClassBuilder<OrnScriptNetMessage>(L, kFrameworkModule, "OrnScriptNetMessage")
        .base<OrnMessageBase>()
        .staticMethod("create", [](uint16_t typeID) { return OrnScriptNetMessage::create(typeID); })
        .staticProperty("sOrnScriptNetMessagePool", [] { return std::make_shared<PoolView<OrnScriptNetMessage>>(); });

    using Text = std::optional<std::string>;
    // An object made by the plain constructor has neither form nor URL, so addField, post and get
    // on it do no more than call netWwwDebug; scripts need sCreateRequest. Text is optional so
    // that a missing string reaches the cipher functions as no value, which they answer with a
    // warning and "". sDefaultTimeout is shared and read at each step, so changing it also affects
    // requests already waiting.
    lua::ClassBuilder<OrnNetwork_Http>(L, kFrameworkModule, "OrnNetwork_Http")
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
        .staticField("sDefaultTimeout", &OrnNetwork_Http::sDefaultTimeout)
        .staticProperty(
            "desKeyIv", [] { return OrnNetwork_Http::desKeyIv(); },
            [](const std::string& key) { OrnNetwork_Http::setDesKeyIv(key); });
}

}  // namespace orn
