// The network module driven from a booted host's scripts, against a loopback server.

#include "net/network.h"

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "script/pseudo_random.h"

namespace orn::test {
namespace {

// The announced length covers the optional check id and the body but not the prefix itself: 5
// bytes without ids, 5 + 2 = 7 with them. Lua's decimal escapes \170 and \187 are the 0xAA and
// 0xBB expected below.
TEST_F(NetworkFixture, SendFramesTheScriptBytes) {
    struct Case {
        int width;
        bool checkIds;
    } cases[] = {{4, false}, {4, true}, {2, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + (c.checkIds ? ", check ids" : ""));
        OrnNetwork_Socket::MessageLenthTypeLen = c.width;
        connect();
        // Reseeding in every case matters because the same module serves all four; the replay
        // generator below starts from the same 99 and would otherwise drift away from it.
        run(std::string("net.mUseRandomHead = ") + (c.checkIds ? "true" : "false") + " net:SetCheckIdSeed(99)");
        run("net:send('\\0\\0\\1\\170\\187') net:send('\\0\\0\\1\\170\\187')");
        // The replay draws one number per message, so the second message also checks that a send
        // consumes exactly one id from the sequence.
        OrnPseudoRandom replay(99);
        for (int i = 0; i < 2; ++i) {
            // An empty body with an explicit announced length yields just the prefix; the id and
            // the body are appended by hand so that their order on the wire is spelled out.
            Bytes expected = frame({}, c.width, 5 + (c.checkIds ? 2 : 0));
            if (c.checkIds) {
                uint16_t id = uint16_t(replay.Next(0xffff));
                expected.push_back(uint8_t(id >> 8));
                expected.push_back(uint8_t(id));
            }
            expected.insert(expected.end(), {0, 0, 1, 0xAA, 0xBB});
            EXPECT_EQ(peer.receive(expected.size()), expected);
        }
        // The next case needs a new connection, and connect() expects its "ok" to be events[1], so
        // the old entries have to go.
        run("net:closeNet() events = {}");
    }
}

// MessageLenthTypeLen is a static setting that takes effect on a live connection, for frames sent
// and received alike.
TEST_F(NetworkFixture, AWidthChangedMidConnectionHoldsForBothDirections) {
    connect();
    peer.send(frame({0, 0, 1}));
    // The message must be in before the width changes. Its prefix is 0, 0, 0, 3; read with a width
    // of 2, the first two bytes would announce a frame of length 0.
    ASSERT_TRUE(pump([&] { return count("received") == 1; }));
    run("OrnFramework.OrnNetwork_Socket.MessageLenthTypeLen = 2 net:send('\\0\\0\\2')");
    EXPECT_EQ(peer.receive(5), (Bytes{0, 3, 0, 0, 2}));
    peer.send(frame({0, 0, 3, 0xCC}, 2));
    ASSERT_TRUE(pump([&] { return count("received") == 2; }));
    // The string needs its explicit length because it starts with a NUL. The body had 4 bytes, and
    // the script sees 3, without the leading zip flag.
    EXPECT_EQ(run("return received[2]")[0].asString(), std::string("\0\3\xCC", 3));
    EXPECT_TRUE(connected());
    // messageUseIntSize() brings back the 4-byte prefix, so the same 3-byte body now takes 7 bytes
    // on the wire instead of 5.
    run("net:messageUseIntSize() net:send('\\0\\0\\4')");
    EXPECT_EQ(peer.receive(7), (Bytes{0, 0, 0, 3, 0, 0, 4}));
    peer.send(frame({0, 0, 5}));
    ASSERT_TRUE(pump([&] { return count("received") == 3; }));
}

TEST_F(NetworkFixture, AServerThatStopsReadingLosesWholeMessagesWithOneReportPerOverflow) {
    connect();
    // Each body is the zip flag, a two-byte number and 65533 filler bytes, 65536 in all. Numbers
    // run from 1 to 200, so the closing message's 0xFFFF cannot be mistaken for one of them.
    constexpr int kFlood = 200, kBody = 65536;
    // 13 MB for a peer that reads nothing: far more than the bound and the kernel's buffers.
    run("OrnFramework.OrnNetwork_Socket.sMaxQueuedSendBytes = 1048576 "
        "for i = 1, " +
        std::to_string(kFlood) +
        " do "
        "net:send('\\0' .. string.char(math.floor(i / 256), i % 256) .. string.rep('m', " +
        std::to_string(kBody - 3) +
        ")) end "
        // A bound nothing reaches: the last message is certainly queued behind the others.
        "OrnFramework.OrnNetwork_Socket.sMaxQueuedSendBytes = 1073741824 net:send('\\0\\255\\255')");
    std::vector<int> ids;
    // The peer starts reading only now, after the whole flood was sent. A refused message shows up
    // as a gap in the numbers, never as a shortened frame, so the loop can rely on every prefix
    // until it meets 0xFFFF.
    for (;;) {
        Bytes prefix = peer.receive(4);
        ASSERT_EQ(prefix.size(), 4u);
        size_t size = size_t(prefix[0]) << 24 | size_t(prefix[1]) << 16 | size_t(prefix[2]) << 8 | prefix[3];
        Bytes body = peer.receive(size);
        ASSERT_EQ(body.size(), size) << "frames arrive whole";
        int id = body[1] << 8 | body[2];
        if (id == 0xFFFF) break;
        ASSERT_EQ(size, size_t(kBody));
        ASSERT_TRUE(ids.empty() || id > ids.back()) << "in order";
        ids.push_back(id);
    }
    // Counts the gaps in the numbers that arrived. With 200 sent and 1, 2, 5, 6 received, id 5
    // differs from the expected 3 and counts one run; the next expected number is then 7.
    int refusedRuns = 0, expected = 1;
    for (int id : ids) {
        if (id != expected) ++refusedRuns;
        expected = id + 1;
    }
    // A run at the very end has no later id to reveal it. In the example above, 7 is not 201, so
    // the messages from 7 to 200 make a second run.
    if (expected != kFlood + 1) ++refusedRuns;
    ASSERT_GE(refusedRuns, 1) << ids.size() << " of " << kFlood << " messages went out";
    EXPECT_EQ(log.count("send refused"), size_t(refusedRuns)) << "one log line for each run of refused messages";
    // Event 1 is the "ok" of the connection. The error reaches the script during a later frame
    // step, hence the pump, and the connection itself survives the overflow.
    ASSERT_TRUE(pump([&] { return count("events") >= 2; }));
    EXPECT_NE(event(2).find("sMaxQueuedSendBytes"), std::string::npos) << "reported as an error: " << event(2);
    EXPECT_TRUE(connected());
}

TEST_F(NetworkFixture, TheDefaultLogOfTenThousandMessagesIsAFewLines) {
    constexpr int kMessages = 10000;
    connect();
    // Drops what booting and connecting logged, so that the limit at the end applies to the
    // message traffic alone.
    log.reset();
    run("for i = 1, " + std::to_string(kMessages) + " do net:send('\\0\\0\\1\\2') end");
    // A message is a 4-byte prefix and a 4-byte body, 80000 bytes in total. Reading them all
    // proves that the quiet log does not come from messages that were never sent.
    EXPECT_EQ(peer.receive(size_t(kMessages) * 8).size(), size_t(kMessages) * 8);
    Bytes replies;
    for (int i = 0; i < kMessages; ++i) {
        Bytes one = frame({0, 0, 1, 2});
        replies.insert(replies.end(), one.begin(), one.end());
    }
    peer.send(replies);
    ASSERT_TRUE(pump([&] { return count("received") == kMessages; }));
    const auto lines = log.lines();
    // The limit is far below the 20000 messages moved, so even a line for every thousandth one
    // would break it.
    EXPECT_LT(lines.size(), 5u) << lines.size() << " lines, the first: " << (lines.empty() ? "" : lines[0].text);
}

// Reading NextCheckID advances the sequence, so two reads in one Lua statement give two
// consecutive ids. The first comparison shows that they differ, the others that the same seed
// repeats them in order.
TEST_F(NetworkFixture, TheCheckIdSequenceRestartsWithItsSeed) {
    Values ids =
        run("net:SetCheckIdSeed(7) local a, b = net.NextCheckID, net.NextCheckID "
            "net:SetCheckIdSeed(7) return a, b, net.NextCheckID, net.NextCheckID");
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_NE(ids[0].asInteger(), ids[1].asInteger());
    EXPECT_EQ(ids[0].asInteger(), ids[2].asInteger());
    EXPECT_EQ(ids[1].asInteger(), ids[3].asInteger());
}

// With mUseRandomHead on, two id bytes count towards the length. 65534 + 2 = 65536 is one more
// than two bytes can announce, while 65533 + 2 = 65535 just fits.
TEST_F(NetworkFixture, AMessageTheShortPrefixCannotAnnounceIsAScriptError) {
    OrnNetwork_Socket::MessageLenthTypeLen = 2;
    connect();
    Values out =
        run("net.mUseRandomHead = true "
            "local ok, err = pcall(net.send, net, string.rep('x', 65534)) "
            "local fits = pcall(net.send, net, string.rep('y', 65533)) "
            "return ok, tostring(err), fits");
    EXPECT_FALSE(out[0].asBool());
    EXPECT_NE(out[1].asString().find("2-byte length prefix"), std::string::npos) << out[1].asString();
    EXPECT_TRUE(out[2].asBool());
    // Two prefix bytes, two id bytes and the first byte of the body. The id is not compared
    // because no seed was set; the 'y' shows that nothing of the refused 'x' message was sent
    // ahead.
    Bytes head = peer.receive(5);
    EXPECT_EQ(head[0], 0xFF) << "the first thing on the wire is the message that fits";
    EXPECT_EQ(head[1], 0xFF);
    EXPECT_EQ(head[4], 'y');
}

TEST_F(NetworkFixture, ReceivedBodiesReachTheScriptWithoutTheZipFlag) {
    connect();
    peer.send(frame({0, 0, 0x2A, 1, 2}));
    ASSERT_TRUE(pump([&] { return count("received") == 1; }));
    // The first of the five body bytes is the zip flag, which is taken off before the script sees
    // the message.
    EXPECT_EQ(run("return received[1]")[0].asString(), std::string("\0\x2A\1\2", 4));
}

TEST_F(NetworkFixture, PooledBuffersGrowButMessagesKeepTheirOwnLength) {
    connect();
    Bytes small(10, 1), big(2000, 2);
    // The first byte is the zip flag and has to be 0 here; the rest keeps its filler, so 10 and
    // 2000 bytes arrive as 9 and 1999.
    small[0] = big[0] = 0;
    for (const Bytes* body : {&small, &small, &big, &small, &small}) {
        peer.send(frame(*body));
        // One at a time, so the pooled object of one message serves the next.
        int64_t before = count("received");
        // Taking the count after the send is no race: scripts get messages during frame steps, and
        // here those run inside pump.
        ASSERT_TRUE(pump([&] { return count("received") == before + 1; }));
    }
    Values lengths = run("local t = {} for i, r in ipairs(received) do t[i] = #r end return unpack(t)");
    ASSERT_EQ(lengths.size(), 5u);
    EXPECT_EQ(lengths[2].asInteger(), 1999);
    EXPECT_EQ(lengths[3].asInteger(), 9);
    EXPECT_EQ(lengths[4].asInteger(), 9);
    // The first small message after the big one, at Lua index 4 and C++ index 3. Leftover bytes of
    // the big message would show as 2s or as extra length.
    EXPECT_EQ(run("return received[4]")[0].asString(), std::string(9, '\1'));
}

// No frame is stepped between connectServer and the wait on the queue, so the connection report
// and both messages are pending together when the script first gets a turn.
TEST_F(NetworkFixture, MessagesBeforeTheConnectionReportAreDeliveredAfterIt) {
    run("net:connectServer('127.0.0.1', " + std::to_string(peer.port()) + ")");
    ASSERT_TRUE(peer.accept());
    peer.send(concat(frame({0, 0, 1}), frame({0, 0, 2})));
    auto net = std::dynamic_pointer_cast<OrnNetwork>(OrnObject::sGetObject("net"));
    ASSERT_TRUE(eventually([&] { return net->queuedMessages() == 2; })) << "both queued before any frame step";
    ASSERT_TRUE(pump([&] { return count("events") == 3; }));
    EXPECT_EQ(event(1), "ok");
    EXPECT_EQ(event(2), "msg");
    EXPECT_EQ(event(3), "msg");
}

// Three receives, each ending inside a frame, queue three batches before one frame pass
// delivers them all.
TEST_F(NetworkFixture, MessagesKeepTheirOrderAcrossReceivesAndBatches) {
    connect();
    auto net = std::dynamic_pointer_cast<OrnNetwork>(OrnObject::sGetObject("net"));
    constexpr int kMessages = 30;
    Bytes wire;
    for (int i = 0; i < kMessages; ++i) wire = concat(wire, frame({0, 0, uint8_t(i), uint8_t(i), 0xEE}));
    // A frame is 4 + 5 = 9 bytes, so the cuts below fall at 37, 106 and 270. The first leaves one
    // byte of a prefix over, the second a whole prefix and 3 body bytes.
    const size_t frameSize = wire.size() / kMessages;
    size_t sent = 0;
    for (size_t end : {frameSize * 4 + 1, frameSize * 11 + 7, wire.size()}) {
        peer.send(Bytes(wire.begin() + ptrdiff_t(sent), wire.begin() + ptrdiff_t(end)));
        sent = end;
        // Integer division gives the complete frames so far: 37 / 9 = 4, 106 / 9 = 11, 270 / 9 =
        // 30. Waiting for them keeps the next part from joining the same receive.
        ASSERT_TRUE(eventually([&] { return net->queuedMessages() == end / frameSize; }));
    }
    frames(1);
    ASSERT_EQ(count("received"), kMessages);
    // Lua counts from 1 while the bodies were numbered from 0, hence i - 1. The result is the
    // index of the first wrong message, or 0 if all match.
    EXPECT_EQ(run("for i, r in ipairs(received) do "
                  "  if r ~= string.char(0, i - 1, i - 1, 0xEE) then return i end "
                  "end return 0")[0]
                  .asInteger(),
              0)
        << "the first message out of order or altered";
}

TEST_F(NetworkFixture, MessagesQueuedBeforeADisconnectAreStillDelivered) {
    connect();
    auto net = std::dynamic_pointer_cast<OrnNetwork>(OrnObject::sGetObject("net"));
    peer.send(concat(frame({0, 0, 1}), frame({0, 0, 2})));
    ASSERT_TRUE(eventually([&] { return net->queuedMessages() == 2; }));
    // The messages are already in the module's queue, and disconnecting ends the connection
    // without emptying it; the single frame step below delivers both.
    run("net:disconnectServer()");
    EXPECT_TRUE(peer.clientClosed());
    frames(1);
    ASSERT_EQ(count("received"), 2);
    EXPECT_EQ(run("return received[1] .. received[2]")[0].asString(), std::string("\0\1\0\2", 4));
    // The next connection's messages go through the batches the first one left.
    run("net:connectServer('127.0.0.1', " + std::to_string(peer.port()) + ")");
    ASSERT_TRUE(peer.accept());
    peer.send(frame({0, 0, 3}));
    ASSERT_TRUE(pump([&] { return count("received") == 3; }));
    EXPECT_EQ(run("return received[3]")[0].asString(), std::string("\0\3", 2));
}

TEST_F(NetworkFixture, ARefusedConnectIsReportedOnceAsOnConnectError) {
    uint16_t port = peer.port();
    peer.stopListening();
    run("net:connectServer('127.0.0.1', " + std::to_string(port) + ")");
    ASSERT_TRUE(pump([&] { return count("events") >= 1; }));
    // Extra frames give a second report the time to appear before the count is checked.
    frames(20);
    EXPECT_EQ(count("events"), 1);
    // rfind with position 0 is a test for a prefix. "error:" has 6 characters, so a longer entry
    // means that mErrorMsg was already filled when the callback ran.
    EXPECT_EQ(event(1).rfind("error:", 0), 0u) << event(1);
    EXPECT_GT(event(1).size(), 6u) << "the error text is there";
}

TEST_F(NetworkFixture, ABadLengthDropsTheConnectionAndReportsItOnce) {
    connect();
    // The second frame is a bare prefix announcing -2. The good message ahead of it must still be
    // delivered, so the events are "ok", "msg" and then the report.
    peer.send(concat(frame({0, 0, 1}), frame({}, 4, -2)));
    ASSERT_TRUE(pump([&] { return count("events") >= 3; }));
    frames(10);
    EXPECT_EQ(count("events"), 3);
    EXPECT_EQ(event(2), "msg");
    EXPECT_NE(event(3).find("frame length -2 is negative"), std::string::npos) << event(3);
    EXPECT_FALSE(connected());
}

// A frame of length 0 is legal for the socket, but its body lacks the zip flag. The module drops
// that one message and goes on with the next on the same connection.
TEST_F(NetworkFixture, AFrameWithoutItsZipFlagIsDroppedWithAnError) {
    connect();
    peer.send(concat(frame({}), frame({0, 0, 3})));
    ASSERT_TRUE(pump([&] { return count("received") == 1; }));
    EXPECT_EQ(run("return received[1]")[0].asString(), std::string("\0\3", 2));
    EXPECT_TRUE(log.contains("no room for its zip flag"));
    EXPECT_TRUE(connected());
}

TEST_F(NetworkFixture, AScriptErrorAffectsOnlyItsMessage) {
    connect();
    // The fixture's OnNetworkReceived stores the message before it calls onReceive, so the failing
    // one is counted too and the total reaches 2.
    run("onReceive = function(b) if b == '\\0\\1' then error('bad message') end end");
    peer.send(concat(frame({0, 0, 1}), frame({0, 0, 2})));
    ASSERT_TRUE(pump([&] { return count("received") == 2; }));
    EXPECT_TRUE(log.contains("bad message"));
}

// The handler ends the connection while its own message is being delivered and more may be
// waiting. How many of the 50 still arrive is left open; the test asks for at least one.
TEST_F(NetworkFixture, AScriptMayDisconnectFromInsideTheDelivery) {
    connect();
    run("onReceive = function() net:disconnectServer() end");
    for (int i = 0; i < 50; ++i) peer.send(frame({0, 0, uint8_t(i)}));
    ASSERT_TRUE(pump([&] { return count("received") >= 1; }));
    frames(5);
    EXPECT_FALSE(connected());
    EXPECT_TRUE(peer.clientClosed());
}

TEST_F(NetworkFixture, AServerCloseIsReportedAsOnConnectLostAndTheScriptMayReconnect) {
    connect();
    peer.close();
    ASSERT_TRUE(pump([&] { return count("events") == 2; }));
    EXPECT_EQ(event(2), "lost:the server closed the connection");
    EXPECT_FALSE(connected());
    // reConnectServer takes no address and goes back to the last one. The peer closed just the
    // accepted connection, so its listener can take the new one.
    run("net:reConnectServer()");
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pump([&] { return count("events") == 3; }));
    EXPECT_EQ(event(3), "ok");
    peer.send(frame({0, 0, 4}));
    ASSERT_TRUE(pump([&] { return count("received") == 1; }));
}

TEST_F(NetworkFixture, AConnectThatTakesTooLongIsAbandonedWithOneError) {
    StalledListener stalled;
    // The timeout is given in seconds, 0.2, and the error text states it in milliseconds, 200.
    run("OrnFramework.OrnNetwork_Socket.sConnectTimeout = 0.2 net:connectServer('127.0.0.1', " +
        std::to_string(stalled.port()) + ")");
    ASSERT_TRUE(pump([&] { return count("events") >= 1; }));
    frames(20);
    EXPECT_EQ(count("events"), 1);
    EXPECT_EQ(event(1), "error:no connection within 200 ms (OrnNetwork_Socket.sConnectTimeout)");
    EXPECT_FALSE(connected());
    run("events = {}");
    connect();  // the same module connects elsewhere afterwards
}

// Two sends in a row give one line. A successful connection arms the message again, so the send
// after the disconnect adds the second.
TEST_F(NetworkFixture, SendingWhileNotConnectedIsLoggedOncePerConnection) {
    run("net:send('\\0\\0\\1') net:send('\\0\\0\\1')");
    EXPECT_EQ(log.count("send: not connected"), 1u);
    connect();
    run("net:disconnectServer() net:send('\\0\\0\\1')");
    EXPECT_EQ(log.count("send: not connected"), 2u) << "logged again after a connection";
}

TEST_F(NetworkFixture, ScriptsMayWriteTheErrorText) {
    EXPECT_EQ(run("net.mErrorMsg = 'seen' return net.mErrorMsg")[0].asString(), "seen");
}

TEST_F(NetworkFixture, CloseResetAndUnregisterLeaveAFreshSocket) {
    connect();
    run("net:closeNet() net:closeNet()");
    EXPECT_FALSE(connected());
    EXPECT_TRUE(peer.clientClosed());
    run("events = {}");
    connect();  // the fresh socket connects
    run("OrnFramework.OrnObject.sReset()");
    EXPECT_FALSE(connected());
    EXPECT_TRUE(peer.clientClosed());
    // connect() would not do here: events still holds the "ok" of the previous connection, so the
    // wait is on the flag instead.
    run("net:connectServer('127.0.0.1', " + std::to_string(peer.port()) + ")");
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pump([&] { return connected(); }));
    run("net:unregister()");
    EXPECT_FALSE(connected());
    EXPECT_TRUE(peer.clientClosed());
}

// endCode announces the size in two bytes, which 70000 exceeds. The small message follows as
// length 4, zip flag 0, id 0, 2 and the byte 7, with nothing of the refused one before it.
TEST_F(NetworkFixture, AMessageEndCodeRefusesNeverReachesTheWire) {
    run("sock = OrnFramework.OrnNetwork_Socket() sock:connection('127.0.0.1', " + std::to_string(peer.port()) + ")");
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pump([&] { return run("return sock:isConnected()")[0].asBool(); }));
    Values out =
        run("local big = OrnFramework.OrnScriptNetMessage.create(1) big:writeBytes(string.rep('z', 70000), 70000) "
            "local small = OrnFramework.OrnScriptNetMessage.create(2) small:writeByte(7) "
            "local refused = big:endCode(sock) local sent = small:endCode(sock) sock:needSend() "
            "return refused, sent");
    EXPECT_FALSE(out[0].asBool());
    EXPECT_TRUE(out[1].asBool());
    EXPECT_EQ(peer.receive(6), (Bytes{0, 4, 0, 0, 2, 7}));
    // The script made this socket itself, outside the module "net", so it also closes it.
    run("sock:closeNet() sock = nil");
}

TEST(NetworkBindMessageTest, TheFirstCreatorOfAnIdStays) {
    LogCapture log;
    int calls = 0;
    OrnNetwork::sBindMessage(0xBEEF, [&](IOrnMessage&) { ++calls; });
    OrnNetwork::sBindMessage(0xBEEF, [&](IOrnMessage&) {});
    OrnNetwork::sBindMessage(0xBEEE, nullptr);
    EXPECT_TRUE(OrnNetwork::hasBoundMessage(0xBEEF));
    EXPECT_FALSE(OrnNetwork::hasBoundMessage(0xBEEE));
    // The log gives the id in decimal: 0xBEEF is 48879.
    EXPECT_TRUE(log.contains("id为: 48879 不能重复添加!!!!!"));
    EXPECT_TRUE(log.contains("创建函数不能为空!!"));
}

}  // namespace
}  // namespace orn::test
