// Lua glue of the socket and the network module; no logic here. The socket's callbacks
// run on its I/O thread, so scripts cannot bind them: a script-made socket connects and
// sends, and received frames reach scripts through OrnNetwork only.

#include <stdexcept>

#include "core/delegate.h"
#include "lua/class_builder.h"
#include "net/lua_net.h"
#include "net/network.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn {

namespace {

using Bytes = std::vector<uint8_t>;

// Throws before storing, so a refused assignment leaves the old width in force. The check matters
// because OrnNetwork::send compares the width with 2 alone: a stored 3 would make it write a
// 4-byte prefix.
void setPrefixWidth(int32_t width) {
    if (width != 2 && width != 4)
        throw std::runtime_error("MessageLenthTypeLen: " + std::to_string(width) + " is not a prefix width (2 or 4)");
    // The width is one static shared by every socket, and OrnNetwork::send reads it for each
    // message, so a change applies from the next send on.
    OrnNetwork_Socket::MessageLenthTypeLen = width;
}

// Zero and negative sizes are refused and 1 is the smallest accepted value. The exception leaves
// the earlier limit in place.
void setMaxFrameSize(int32_t size) {
    if (size < 1) throw std::runtime_error("sMaxFrameSize: " + std::to_string(size) + " is not a positive size");
    OrnNetwork_Socket::sMaxFrameSize = size;
}

void setConnectTimeout(float seconds) {
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a test
    // for seconds <= 0 would let NaN through.
    if (!(seconds > 0))
        throw std::runtime_error("sConnectTimeout: " + std::to_string(seconds) +
                                 " is not a positive number of seconds");
    OrnNetwork_Socket::sConnectTimeout = seconds;
}

// Takes a 64-bit count, so limits above the int32 range can be given; as in the other setters, the
// check comes before the store.
void setMaxQueuedSendBytes(int64_t bytes) {
    if (bytes < 1)
        throw std::runtime_error("sMaxQueuedSendBytes: " + std::to_string(bytes) + " is not a positive size");
    OrnNetwork_Socket::sMaxQueuedSendBytes = bytes;
}

}  // namespace

void registerNetworkClasses(lua_State* L) {
    // The four tunables are atomics, so each is read through a lambda that loads it and written
    // through its checking setter above. Binding one as a plain field would bypass the range
    // check.
    lua::ClassBuilder<OrnNetwork_Socket>(L, kFrameworkModule, "OrnNetwork_Socket")
        .base<HostObject>()
        .base<IOrnReadStream>()
        .base<IOrnWriteStream>()
        .constructor<>()
        .staticField("STREAM_BUFF_LEN", &OrnNetwork_Socket::STREAM_BUFF_LEN)
        .staticProperty(
            "MessageLenthTypeLen", [] { return OrnNetwork_Socket::MessageLenthTypeLen.load(); }, &setPrefixWidth)
        .staticProperty(
            "sMaxFrameSize", [] { return OrnNetwork_Socket::sMaxFrameSize.load(); }, &setMaxFrameSize)
        .staticProperty(
            "sConnectTimeout", [] { return OrnNetwork_Socket::sConnectTimeout.load(); }, &setConnectTimeout)
        .staticProperty(
            "sMaxQueuedSendBytes", [] { return OrnNetwork_Socket::sMaxQueuedSendBytes.load(); }, &setMaxQueuedSendBytes)
        .field("mUseNagle", &OrnNetwork_Socket::mUseNagle)
        .method("connection", &OrnNetwork_Socket::connection)
        .method("isConnected", &OrnNetwork_Socket::isConnected)
        .method("needSend", &OrnNetwork_Socket::needSend)
        .method("onSend", &OrnNetwork_Socket::onSend)
        .method("disconnect", &OrnNetwork_Socket::disconnect)
        .method("closeNet", &OrnNetwork_Socket::closeNet)
        .method("getLength", &OrnNetwork_Socket::getLength);

    // The connection flags are atomics shared with the I/O thread, hence the load and store
    // lambdas; a flag that a script sets to true is consumed by the next onUpdate() like a real
    // event. mErrorMsg goes through the accessors that lock, because the I/O thread writes the
    // text. NextCheckID looks like a plain value but draws from the generator, so two reads use up
    // two ids.
    lua::ClassBuilder<OrnNetwork>(L, kFrameworkModule, "OrnNetwork")
        .base<OrnModule>()
        .constructor<>()
        .field("mIP", &OrnNetwork::mIP)
        .field("mPort", &OrnNetwork::mPort)
        .field("mUseRandomHead", &OrnNetwork::mUseRandomHead)
        .property(
            "mErrorMsg", [](const OrnNetwork& n) { return n.errorMessage(); },
            [](OrnNetwork& n, const std::string& text) { n.setErrorMessage(text); })
        .property(
            "mIsConnectLost", [](const OrnNetwork& n) { return n.mIsConnectLost.load(); },
            [](OrnNetwork& n, bool v) { n.mIsConnectLost = v; })
        .property(
            "mIsError", [](const OrnNetwork& n) { return n.mIsError.load(); },
            [](OrnNetwork& n, bool v) { n.mIsError = v; })
        .property(
            "mIsConnectOK", [](const OrnNetwork& n) { return n.mIsConnectOK.load(); },
            [](OrnNetwork& n, bool v) { n.mIsConnectOK = v; })
        .property("NextCheckID", [](OrnNetwork& n) { return n.NextCheckID(); })
        .method("SetCheckIdSeed", &OrnNetwork::SetCheckIdSeed)
        .method("connectServer", &OrnNetwork::connectServer)
        .method("reConnectServer", &OrnNetwork::reConnectServer)
        .method("isConnected", &OrnNetwork::isConnected)
        .method("send", [](OrnNetwork& n, const Bytes& msg) { n.send(msg); })
        .method("disconnectServer", &OrnNetwork::disconnectServer)
        .method("closeNet", &OrnNetwork::closeNet)
        .method("closeNagle", &OrnNetwork::closeNagle)
        .method("messageUseIntSize", &OrnNetwork::messageUseIntSize)
        // The creator is an OrnDelegate called with the message; nil is refused with a log.
        .staticMethod("sBindMessage", [](uint16_t msgType, const std::shared_ptr<OrnDelegate>& create) {
            // Stays empty for nil, and sBindMessage recognises the missing creator by that
            // emptiness. Wrapping a null delegate in the lambda would get past its check.
            OrnNetwork::DecodeDelegate call;
            // The captured shared_ptr keeps the delegate alive for as long as the stored function
            // exists.
            if (create) call = [create](IOrnMessage&) { create->call(); };
            OrnNetwork::sBindMessage(msgType, std::move(call));
        });
}

}  // namespace orn
