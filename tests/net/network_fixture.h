#pragma once
// A booted host whose Main.lua makes the network module "net" and records, in one ordered
// list `events`, every connection report ("ok", "error:<text>", "lost:<text>") and every message handed to
// "OnNetworkReceived" ("msg"), with the messages' bytes in `received`.

#include <chrono>
#include <functional>
#include <string>

#include "../script/host_fixture.h"
#include "loopback_peer.h"
#include "net/socket.h"

namespace orn::test {

inline const char* const kNetworkMain = R"(
local F = OrnFramework
events, received = {}, {}
function OnNetworkReceived(bytes)
    events[#events + 1] = "msg"
    received[#received + 1] = bytes
    if onReceive then onReceive(bytes) end
end
function Main()
    net = F.OrnNetwork()
    assert(net:register("net"))
    net:attachScript({
        onConnectOK = function(self) events[#events + 1] = "ok" end,
        onConnectError = function(self) events[#events + 1] = "error:" .. net.mErrorMsg end,
        onConnectLost = function(self) events[#events + 1] = "lost:" .. net.mErrorMsg end,
    }, false)
end
)";

class NetworkFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeLoose("Main.lua", kNetworkMain);
        ASSERT_TRUE(boot());
    }
    void TearDown() override {
        HostFixture::TearDown();
        OrnNetwork_Socket::MessageLenthTypeLen = 4;
        OrnNetwork_Socket::sMaxFrameSize = OrnNetwork_Socket::kDefaultMaxFrameSize;
        OrnNetwork_Socket::sMaxQueuedSendBytes = OrnNetwork_Socket::kDefaultMaxQueuedSendBytes;
        OrnNetwork_Socket::sConnectTimeout = OrnNetwork_Socket::kDefaultConnectTimeout;
    }

    // Steps frames until `done` holds (at most ~5 s).
    bool pump(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    int64_t count(const std::string& table) { return run("return #" + table)[0].asInteger(); }
    std::string event(int i) { return run("return events[" + std::to_string(i) + "]")[0].asString(); }
    bool connected() { return run("return net:isConnected()")[0].asBool(); }

    void connect() {
        run("net:connectServer('127.0.0.1', " + std::to_string(peer.port()) + ")");
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(pump([&] { return count("events") >= 1; }));
        ASSERT_EQ(event(1), "ok");
    }

    LoopbackPeer peer;
};

}  // namespace orn::test
