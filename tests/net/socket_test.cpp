// The socket against a real loopback server started by the test.

#include "net/socket.h"

#include <mutex>

#include <gtest/gtest.h>

#include "engine/io_wait.h"
#include "loopback_peer.h"

namespace orn::test {
namespace {

// What the socket's callbacks saw, written on its I/O thread.
struct Recorder {
    // Guards all the fields below: the callbacks write them on the I/O thread while the test
    // thread polls and compares them.
    std::mutex mutex;
    std::vector<Bytes> frames;
    std::vector<std::string> errors;
    // The frames seen when each receive was handed over.
    std::vector<size_t> handOvers;
    int connects = 0;

    // The callbacks capture this recorder by address, so it has to outlive their use by the
    // socket. They report, in order, a connection, a frame's body, an error and the end of a
    // receive; the second slot stays empty.
    void bind(OrnNetwork_Socket& socket) {
        socket.setCallbacks(
            [this] {
                std::lock_guard l(mutex);
                ++connects;
            },
            nullptr,
            [this](IOrnReadStream& stream, int32_t size) {
                // The stream holds the body only during this callback, so the bytes are taken out
                // here. The lock comes afterwards and covers just the shared vector.
                Bytes body = stream.read(size);
                std::lock_guard l(mutex);
                frames.push_back(std::move(body));
            },
            [this](const std::string& msg) {
                std::lock_guard l(mutex);
                errors.push_back(msg);
            },
            [this] {
                std::lock_guard l(mutex);
                // Stores a running total, not the size of this receive: two receives of 3 and 5
                // frames record 3 and 8.
                handOvers.push_back(frames.size());
            });
    }
    size_t frameCount() {
        std::lock_guard l(mutex);
        return frames.size();
    }
    size_t errorCount() {
        std::lock_guard l(mutex);
        return errors.size();
    }
    int connectCount() {
        std::lock_guard l(mutex);
        return connects;
    }
};

class SocketTest : public ::testing::Test {
protected:
    void SetUp() override { recorder.bind(*socket); }
    void TearDown() override {
        // Members are destroyed in reverse order, the recorder before the socket, so the callbacks
        // must be stopped here first.
        socket->closeNet();
        // These settings are static and would carry over into the next test.
        OrnNetwork_Socket::MessageLenthTypeLen = 4;
        OrnNetwork_Socket::sMaxFrameSize = OrnNetwork_Socket::kDefaultMaxFrameSize;
        OrnNetwork_Socket::sMaxQueuedSendBytes = OrnNetwork_Socket::kDefaultMaxQueuedSendBytes;
        OrnNetwork_Socket::sConnectTimeout = OrnNetwork_Socket::kDefaultConnectTimeout;
    }
    // Waits for the flag and for the callback, since the test may see one before the other. The
    // count must be exactly 1, so a test that connects a second time through this helper has to
    // reset it first.
    void connect() {
        socket->connection("127.0.0.1", peer.port());
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(eventually([&] { return socket->isConnected() && recorder.connectCount() == 1; }));
    }

    LoopbackPeer peer;
    std::shared_ptr<OrnNetwork_Socket> socket = std::make_shared<OrnNetwork_Socket>();
    Recorder recorder;
};

TEST_F(SocketTest, FramesArriveWhateverTheReceivesLookLike) {
    connect();
    const Bytes a{0, 0, 1, 0xAA}, b{0, 0, 2, 0xBB, 0xCC};
    peer.send(concat(frame(a), frame(b)));  // two frames in one receive
    Bytes split = frame(a);
    // Five bytes are the 4-byte prefix and one byte of the body, so this cut falls inside the
    // body; the trickle below also cuts the prefix itself.
    peer.send(Bytes(split.begin(), split.begin() + 5));
    std::this_thread::sleep_for(20ms);
    peer.send(Bytes(split.begin() + 5, split.end()));
    for (uint8_t byte : frame(b)) {  // a 1-byte trickle
        peer.send({byte});
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(eventually([&] { return recorder.frameCount() == 4; }));
    std::lock_guard l(recorder.mutex);
    EXPECT_EQ(recorder.frames, (std::vector<Bytes>{a, b, a, b}));
}

// The main thread can start on a burst while the I/O thread still reads it.
TEST_F(SocketTest, ABurstIsHandedOverFromASmallFirstPartInOrder) {
    connect();
    constexpr int kFrames = 10000;
    Bytes burst;
    for (int i = 0; i < kFrames; ++i) {
        // A frame is 4 + 16 = 20 bytes, 200000 for the burst. The filler repeats after 256 frames,
        // which still tells neighbours apart when the order is checked.
        const Bytes framed = frame(Bytes(16, uint8_t(i)));
        burst.insert(burst.end(), framed.begin(), framed.end());
    }
    peer.send(burst);  // 200 kB, in the socket long before a single read would be done with it
    ASSERT_TRUE(eventually([&] { return recorder.frameCount() == size_t(kFrames); }));
    std::lock_guard l(recorder.mutex);
    ASSERT_FALSE(recorder.handOvers.empty());
    // 4096 / 20 = 204 complete frames at most in the first hand-over. A larger number would mean
    // that the main thread had to wait for a bigger read.
    EXPECT_LE(recorder.handOvers.front(), 4096u / 20) << "the first read of a burst is 4 KiB";
    EXPECT_GT(recorder.handOvers.size(), 1u);
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(recorder.frames[size_t(i)], Bytes(16, uint8_t(i))) << "frame " << i;
}

TEST_F(SocketTest, TheShortPrefixCarriesTheLargestBody) {
    OrnNetwork_Socket::MessageLenthTypeLen = 2;
    connect();
    // 65535 is 0xFFFF, the largest length that two bytes can announce.
    Bytes body(65535, 7);
    peer.send(frame(body, 2));
    ASSERT_TRUE(eventually([&] { return recorder.frameCount() == 1; }));
    std::lock_guard l(recorder.mutex);
    EXPECT_EQ(recorder.frames[0].size(), 65535u);
}

TEST_F(SocketTest, ARefusedConnectIsReportedOnce) {
    uint16_t port = peer.port();
    peer.stopListening();
    socket->connection("127.0.0.1", port);
    ASSERT_TRUE(eventually([&] { return recorder.errorCount() >= 1; }));
    // Leaves time for a second report, which a wait for the first one alone would miss.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(recorder.errorCount(), 1u);
    EXPECT_FALSE(socket->isConnected());
}

// Bad arguments are reported through the error callback like a failed connect, not by an exception
// or a return value. The port is passed as an int32_t, so 70000 arrives unwrapped and can be named
// in the text.
TEST_F(SocketTest, AnAddressThatIsNotNumericOrABadPortIsAConnectErrorThatSaysSo) {
    struct Case {
        std::string ip;
        int32_t port;
        std::string says;
    } cases[] = {
        {"localhost", peer.port(),
         "'localhost' is not a numeric address: host names are not resolved; give a numeric IPv4 or IPv6 address"},
        {"127.0.0.1", 70000, "port 70000 is outside 0 to 65535"},
    };
    for (const auto& c : cases) {
        socket->connection(c.ip, c.port);
        ASSERT_TRUE(eventually([&] { return recorder.errorCount() == 1; }));
        EXPECT_FALSE(socket->isConnected());
        std::lock_guard l(recorder.mutex);
        EXPECT_EQ(recorder.errors[0], c.says);
        // The next case waits for exactly one error, so this one must be gone by then.
        recorder.errors.clear();
    }
}

// A connect counts as an outside wait (what `orn run --fast` mentions) from connection() until it
// completes, fails or is withdrawn; none is left counted afterwards.
TEST_F(SocketTest, EveryConnectEndsItsWait) {
    using engine::IoWaitKind;
    // The count is asked for by kind, not by socket, so it has to fall back to 0 after each case
    // for the next one to mean anything.
    auto pending = [] { return engine::ioWaitsPending(IoWaitKind::SocketConnect); };
    // Takes a port that was really assigned and then stops listening on it, which gives the
    // refused case an address where nothing answers.
    const uint16_t closedPort = [] {
        LoopbackPeer closed;
        uint16_t port = closed.port();
        closed.stopListening();
        return port;
    }();
    struct Case {
        const char* what;
        std::string ip;
        uint16_t port;
        bool disconnectAtOnce;
    } cases[] = {
        {"connected", "127.0.0.1", peer.port(), false},
        {"refused", "127.0.0.1", closedPort, false},
        {"not a numeric address", "localhost", peer.port(), false},
        {"withdrawn by disconnect", "127.0.0.1", peer.port(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        socket->connection(c.ip, c.port);  // counted until the I/O thread is done with it
        if (c.disconnectAtOnce) socket->disconnect();
        // The test never accepts on the peer: the kernel completes a loopback connect from the
        // listen queue, which is enough to end the wait.
        EXPECT_TRUE(eventually([&] { return pending() == 0; }));
        // Returns the socket to the disconnected state before the next case, whatever this one
        // did.
        socket->disconnect();
    }
}

TEST_F(SocketTest, IPv6LiteralsConnect) {
    asio::io_context io;
    asio::error_code ec;
    asio::ip::tcp::acceptor acceptor(io);
    acceptor.open(asio::ip::tcp::v6(), ec);
    // Each step runs only if the previous one worked, so ec keeps the first failure and a machine
    // without IPv6 skips the test. Port 0 lets the system choose a free one.
    if (!ec) acceptor.bind({asio::ip::address_v6::loopback(), 0}, ec);
    if (!ec) acceptor.listen(1, ec);
    if (ec) GTEST_SKIP() << "no IPv6 loopback here";
    // accept must not block, because it is polled below together with a time limit; it returns an
    // error until the connection is there.
    acceptor.non_blocking(true);
    socket->connection("::1", acceptor.local_endpoint().port());
    asio::ip::tcp::socket client(io);
    EXPECT_TRUE(eventually([&] { return !acceptor.accept(client, ec); }));
    EXPECT_TRUE(eventually([&] { return socket->isConnected(); }));
}

// Tries a length just below the valid range and one just above it, -1 and the default maximum plus
// 1. Both must end the connection with a single report.
TEST_F(SocketTest, ABadLengthDropsTheConnectionWithOneReport) {
    for (int64_t announced : {int64_t{-1}, int64_t{OrnNetwork_Socket::kDefaultMaxFrameSize} + 1}) {
        SCOPED_TRACE(announced);
        recorder.errors.clear();
        connect();
        peer.send(concat(frame({0, 0, 1}), frame({}, 4, announced)));
        ASSERT_TRUE(eventually([&] { return recorder.errorCount() == 1; }));
        EXPECT_TRUE(peer.clientClosed()) << "the socket closes its end";
        EXPECT_FALSE(socket->isConnected());
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(recorder.errorCount(), 1u);
        socket->closeNet();
        // closeNet ends the socket's use, so the second round gets a new one with its own
        // callbacks. The connect count goes back to 0 because connect() waits for 1; the frames
        // stay, which is why the total at the end is 2.
        socket = std::make_shared<OrnNetwork_Socket>();
        recorder.connects = 0;
        recorder.bind(*socket);
    }
    EXPECT_EQ(recorder.frameCount(), 2u) << "the good frame before each bad prefix";
}

TEST_F(SocketTest, AServerThatClosesMidFrameLeavesNoHalfFrameAndADisconnectedSocket) {
    connect();
    Bytes whole = frame({0, 0, 1, 1, 2, 3, 4});
    // The whole frame is 4 + 7 = 11 bytes, of which 9 are sent: the prefix promises 7 body bytes
    // and 5 arrive. The frame callback must not run for them.
    peer.send(Bytes(whole.begin(), whole.end() - 2));
    peer.close();
    ASSERT_TRUE(eventually([&] { return !socket->isConnected(); }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(recorder.frameCount(), 0u);
    EXPECT_EQ(recorder.errorCount(), 0u) << "a close by the server is not an error";
}

TEST_F(SocketTest, SendsQueueInOrderWithOneWriteInFlight) {
    connect();
    Bytes expected;
    for (int i = 0; i < 200; ++i) {
        // Lengths of 1000 to 1199 and a different filler per chunk make a swapped, lost or
        // repeated chunk visible. The chunk is gone after its turn, while its bytes may still be
        // waiting to go out.
        Bytes chunk(1000 + i, uint8_t(i));
        socket->write(std::span<const uint8_t>(chunk), int32_t(chunk.size()));
        socket->needSend();
        expected.insert(expected.end(), chunk.begin(), chunk.end());
    }
    // write adds raw bytes without a length prefix; an int32_t goes out with its high byte first,
    // as 1, 2, 3, 4.
    socket->write(int32_t{0x01020304});
    socket->onSend();
    expected.insert(expected.end(), {1, 2, 3, 4});
    // pendingSendBytes counts what was written but not yet handed over for sending, so it is 0
    // right after onSend even if the peer has read nothing.
    EXPECT_EQ(socket->pendingSendBytes(), 0u);
    EXPECT_EQ(peer.receive(expected.size()), expected);
}

TEST_F(SocketTest, OnSendReturnsWhileTheServerIsNotReading) {
    connect();
    Bytes big(20 * 1024 * 1024);
    // The factor 7 is odd, so the pattern runs through all 256 values before it repeats, and a
    // shifted or missing piece shows.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    socket->write(std::span<const uint8_t>(big), int32_t(big.size()));
    socket->onSend();  // more than the kernel buffers: waiting for the write would never end
    EXPECT_EQ(socket->pendingSendBytes(), 0u);
    EXPECT_EQ(peer.receive(big.size(), 30s), big);
    // queuedSendBytes covers the bytes already handed over and still on their way; it falls to 0 a
    // little after the peer has read everything, hence the wait.
    EXPECT_TRUE(eventually([&] { return socket->queuedSendBytes() == 0; }));
}

TEST_F(SocketTest, BytesWrittenBeforeTheConnectionWaitForIt) {
    socket->write(uint8_t{9});
    // Without a connection needSend keeps the byte instead of dropping it. Connecting does not
    // send it either: the second needSend below does.
    socket->needSend();
    EXPECT_EQ(socket->pendingSendBytes(), 1u);
    connect();
    socket->needSend();
    EXPECT_EQ(peer.receive(1), Bytes{9});
}

TEST_F(SocketTest, AConnectWhileOneIsPendingSupersedesIt) {
    StalledListener stalled;
    // This connect does not complete by itself, so it is still pending when the next call replaces
    // it.
    socket->connection("127.0.0.1", stalled.port());
    std::this_thread::sleep_for(20ms);  // usually under way by now; superseded either way
    socket->connection("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(eventually([&] { return socket->isConnected() && recorder.connectCount() == 1; }));
    peer.send(frame({0, 0, 5}));
    ASSERT_TRUE(eventually([&] { return recorder.frameCount() == 1; }));
    // Time for a late completion of the first connect to show up as a second report, a repeated
    // frame or an error.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(recorder.connectCount(), 1) << "one connection report, one receive loop";
    EXPECT_EQ(recorder.frameCount(), 1u);
    EXPECT_EQ(recorder.errorCount(), 0u) << "the abandoned connect is not an error";
}

// Accepts every connection on its own thread, for as many rounds as a test makes. The
// newest stays open; an older one closes when the next arrives, which the client has
// given up on by then.
class AcceptingListener {
public:
    AcceptingListener() {
        // A blocking accept would keep the thread from seeing mStop, and the join in the
        // destructor would then hang.
        mAcceptor.non_blocking(true);
        mThread = std::thread([this] {
            asio::ip::tcp::socket newest(mIo);
            while (!mStop) {
                asio::ip::tcp::socket next(mIo);
                asio::error_code ec;
                // accept returns its error code, so a true value means that no connection was
                // waiting.
                if (mAcceptor.accept(next, ec))
                    std::this_thread::sleep_for(100us);
                else
                    newest = std::move(next);
            }
        });
    }
    ~AcceptingListener() {
        // The thread uses the acceptor and the io_context, so it must have ended before the
        // members are destroyed.
        mStop = true;
        mThread.join();
    }
    uint16_t port() const { return mAcceptor.local_endpoint().port(); }

private:
    asio::io_context mIo;
    asio::ip::tcp::acceptor mAcceptor{mIo, {asio::ip::address_v4::loopback(), 0}};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

TEST_F(SocketTest, DisconnectLeavesTheSocketDisconnectedWhereverTheConnectIs) {
    AcceptingListener listener;
    for (int round = 0; round < 1000; ++round) {
        socket->connection("127.0.0.1", listener.port());
        // Spread the disconnects over the connect: before it, during its completion, after.
        for (int spin = 0; spin < round % 64 * 200; ++spin) std::atomic_signal_fence(std::memory_order_seq_cst);
        // Every eighth round waits for the connection, so that some disconnects certainly meet a
        // completed connect; the result is ignored because the other outcome is just as valid.
        if (round % 8 == 0) eventually([&] { return socket->isConnected(); }, 200ms);
        socket->disconnect();
        // Checked at once, without waiting: disconnect has to clear the flag before it returns,
        // also when the connect is completing on the I/O thread at that moment.
        ASSERT_FALSE(socket->isConnected()) << "round " << round;
    }
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(socket->isConnected()) << "no late completion sets the flag again";
}

// closeNet is repeated before a first connection and after a live one. disconnect leaves the
// socket and its callbacks usable for another connection, while after closeNet no callback may
// run.
TEST_F(SocketTest, DisconnectAndCloseNetAreSafeInEveryState) {
    auto fresh = std::make_shared<OrnNetwork_Socket>();
    fresh->closeNet();  // never connected
    fresh->closeNet();
    EXPECT_FALSE(fresh->isConnected());
    connect();
    socket->disconnect();
    EXPECT_FALSE(socket->isConnected());
    EXPECT_TRUE(peer.clientClosed());
    socket->connection("127.0.0.1", peer.port());  // a disconnected socket connects again
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(eventually([&] { return socket->isConnected(); }));
    peer.send(frame({0, 0, 1}));
    ASSERT_TRUE(eventually([&] { return recorder.frameCount() == 1; }));
    socket->closeNet();
    socket->closeNet();
    // Sent to a client that has already closed, so the frame count must stay at 1.
    peer.send(frame({0, 0, 2}));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(recorder.frameCount(), 1u) << "no callback after closeNet";
}

TEST_F(SocketTest, ReadsOutsideTheReceivedCallbackSeeAnEmptyStream) {
    connect();
    peer.send(frame({0, 0, 1, 0x11, 0x22}));
    ASSERT_TRUE(eventually([&] { return recorder.frameCount() == 1; }));
    // The callback has consumed the frame, and outside it there is no current body. Reads then
    // give zeros of the requested size instead of failing: 0 for an int, three 0 bytes for
    // read(3).
    EXPECT_EQ(socket->readInt(), 0);
    EXPECT_EQ(socket->read(3), Bytes(3, 0));
}

}  // namespace
}  // namespace orn::test
