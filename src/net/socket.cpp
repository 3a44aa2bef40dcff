#include "net/socket.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include <asio.hpp>

#include "core/config.h"
#include "core/log.h"
#include "engine/io_wait.h"
#include "net/frame_cutter.h"

namespace orn {

namespace {
constexpr auto kSocketLog = OrnLog::LogType::Network;
// The first read of a burst: about two hundred small messages, which reach the main thread
// while the I/O thread reads the rest.
constexpr size_t kFirstReadOfABurst = 4096;
}  // namespace

// Everything the I/O thread touches. Handlers hold it by shared pointer and carry the
// generation of the connection they belong to; a handler of an older generation ends
// quietly. The receive side, the asio socket and the send queue are the I/O thread's alone.
struct OrnNetwork_Socket::Link {
    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    std::atomic<std::thread::id> ioThread{};
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> connected{false};
    // From connection() until its connect completes, fails or is withdrawn.
    engine::IoWait connecting{engine::IoWaitKind::SocketConnect};
    // Bytes handed to the I/O thread and not yet written or dropped: the main thread adds,
    // the I/O thread subtracts.
    std::atomic<size_t> queuedBytes{0};

    // Held while a callback runs, and while the main thread retires a generation, so that
    // no callback of a closed connection runs after disconnect() returns.
    std::mutex callMutex;
    ConnectOKCall connectOK;
    DisconnectCall disconnected;
    ReceivedCall received;
    ReceivedBodyCall receivedBody;
    ErrorCall error;
    ReceiveDoneCall receiveDone;
    ClosedCall closed;

    // I/O thread only.
    asio::ip::tcp::socket socket{io};
    std::vector<uint8_t> receiveBuffer = std::vector<uint8_t>(STREAM_BUFF_LEN);
    // What the next read asks for. Each receive is handed over whole, so reading a burst in
    // one go would keep its first message from the main thread until the last one is cut;
    // reads that double from kFirstReadOfABurst up to the buffer keep the main thread busy
    // from the start and still take a long burst in few reads. A read that the socket could
    // not fill ends the burst.
    size_t readSize = kFirstReadOfABurst;
    OrnFrameCutter cutter;
    OrnFrameCutter::Settings settings;
    IOrnReadStream* frame = nullptr;
    asio::steady_timer connectTimer{io};
    // The generation whose connect the timer abandoned: its completion reports the time-out.
    uint64_t timedOut = 0;
    std::chrono::milliseconds connectTimeout{0};
    std::deque<std::shared_ptr<const std::vector<uint8_t>>> sends;

    bool current(uint64_t gen) const { return gen == generation.load(); }

    // Runs `call` unless the generation has been retired; an exception is logged, never
    // let into the I/O loop.
    template <class F>
    void callBack(uint64_t gen, F&& call) {
        std::lock_guard lock(callMutex);
        if (!current(gen)) return;
        try {
            call();
        } catch (const std::exception& e) {
            OrnLog::LogError(std::string("network callback failed: ") + e.what(), kSocketLog);
        }
    }

    void reportError(uint64_t gen, const std::string& text) {
        callBack(gen, [&] {
            if (error) error(text);
        });
    }

    void closeSocket() {
        connectTimer.cancel();
        asio::error_code ignored;
        if (socket.is_open()) {
            socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        }
        cutter.reset();
        dropSends();
    }

    void dropSends() {
        for (const auto& bytes : sends) queuedBytes -= bytes->size();
        sends.clear();
    }

    void startConnect(uint64_t gen, asio::ip::tcp::endpoint endpoint, bool noDelay) {
        closeSocket();
        if (!current(gen)) return;
        asio::error_code ec;
        socket.open(endpoint.protocol(), ec);
        if (!ec && noDelay) socket.set_option(asio::ip::tcp::no_delay(true), ec);
        if (ec) {
            connecting.end();
            reportError(gen, ec.message());
            return;
        }
        socket.async_connect(endpoint,
                             [self = selfRef(), gen](const asio::error_code& ec) { self->onConnected(gen, ec); });
        connectTimer.expires_after(connectTimeout);
        connectTimer.async_wait([self = selfRef(), gen](const asio::error_code& ec) {
            if (ec || !self->current(gen) || self->connected) return;
            self->timedOut = gen;
            asio::error_code ignored;
            self->socket.close(ignored);  // the connect completes, aborted
        });
    }

    void onConnected(uint64_t gen, const asio::error_code& ec) {
        if (!current(gen)) return;
        connecting.end();
        connectTimer.cancel();
        // A connect that completed just as the timer closed its socket counts as timed out.
        if (ec || timedOut == gen) {
            if (settings.debug) OrnLog::LogError("服务器连接失败!!", kSocketLog);
            asio::error_code ignored;
            socket.close(ignored);
            const std::string text = timedOut == gen
                                         ? "no connection within " + std::to_string(connectTimeout.count()) +
                                               " ms (OrnNetwork_Socket.sConnectTimeout)"
                                         : ec.message();
            if (settings.debug) OrnLog::LogError(text, kSocketLog);
            reportError(gen, text);
            return;
        }
        if (settings.debug) OrnLog::Log("连接服务器成功!!", kSocketLog);
        cutter.reset();
        readSize = kFirstReadOfABurst;
        {
            // Not after a disconnect() that retired this generation meanwhile.
            std::lock_guard lock(callMutex);
            if (!current(gen)) return;
            connected = true;
        }
        onReceive(gen);
        callBack(gen, [&] {
            if (connectOK) connectOK();
        });
    }

    void onReceive(uint64_t gen) {
        if (!socket.is_open()) {
            OrnLog::LogError("connect error!!", kSocketLog);
            return;
        }
        try {
            socket.async_read_some(
                asio::buffer(receiveBuffer.data(), readSize),
                [self = selfRef(), gen](const asio::error_code& ec, size_t n) { self->receivedChunk(gen, ec, n); });
        } catch (const std::exception& e) {
            OrnLog::LogError(e.what(), kSocketLog);
            reportError(gen, e.what());
        }
    }

    void receivedChunk(uint64_t gen, const asio::error_code& ec, size_t n) {
        if (!current(gen)) return;
        if (ec || n == 0) {
            // The server closed (end of file) or the connection failed: a partial frame is
            // dropped with it, and the owner sees isConnected() false.
            if (ec && ec != asio::error::eof) OrnLog::LogError("connect error!!" + ec.message(), kSocketLog);
            connected = false;
            closeSocket();
            callBack(gen, [&] {
                if (closed) closed(ec && ec != asio::error::eof ? ec.message() : "the server closed the connection");
            });
            return;
        }
        if (settings.deepDebug) traceChunk(n);
        readSize = n == readSize ? std::min(2 * readSize, receiveBuffer.size()) : kFirstReadOfABurst;
        std::string failure;
        bool ok = true;
        {
            std::lock_guard lock(callMutex);
            if (!current(gen)) return;
            // Read on each pass, as the sending side reads the width on each send: a script
            // that changes it mid-connection changes both directions.
            settings.prefixLength = MessageLenthTypeLen.load();
            settings.maxFrameSize = sMaxFrameSize.load();
            const std::span<const uint8_t> bytes(receiveBuffer.data(), n);
            ok = receivedBody ? cutter.receiveBodies(bytes, settings, bodyHandler(), failure)
                              : cutter.receive(bytes, settings, frameHandler(), failure);
            if (receiveDone) receiveDone();
        }
        if (!ok) {
            OrnLog::LogError("dropping the connection: " + failure, kSocketLog);
            connected = false;
            closeSocket();
            reportError(gen, failure);
            return;
        }
        onReceive(gen);
    }

    // Called under callMutex, with the generation checked.
    OrnFrameCutter::FrameHandler frameHandler() {
        return [this](IOrnReadStream& body, int32_t size) {
            if (!received) return;
            frame = &body;
            try {
                received(body, size);
            } catch (const std::exception& e) {
                logHandlerFailure(e);
            }
            frame = nullptr;
        };
    }

    OrnFrameCutter::BodyHandler bodyHandler() {
        return [this](std::span<const uint8_t> body) {
            try {
                receivedBody(body);
            } catch (const std::exception& e) {
                logHandlerFailure(e);
            }
        };
    }

    static void logHandlerFailure(const std::exception& e) {
        OrnLog::LogError(std::string("frame handler failed: ") + e.what(), kSocketLog);
    }

    void traceChunk(size_t n) const {
        auto be16 = [this, n](size_t at) { return at + 1 < n ? (receiveBuffer[at] << 8) | receiveBuffer[at + 1] : 0; };
        OrnLog::Log("读取了 " + std::to_string(n) + "字节!!! len = " + std::to_string(be16(0)) +
                        "id = " + std::to_string(be16(2)),
                    kSocketLog);
    }

    void queue(uint64_t gen, std::shared_ptr<const std::vector<uint8_t>> bytes) {
        if (!current(gen) || !socket.is_open()) {
            queuedBytes -= bytes->size();
            return;
        }
        sends.push_back(std::move(bytes));
        if (sends.size() == 1) writeNext(gen);
    }

    void writeNext(uint64_t gen) {
        auto bytes = sends.front();
        asio::async_write(
            socket, asio::buffer(*bytes),
            [self = selfRef(), gen, bytes](const asio::error_code& ec, size_t) { self->written(gen, ec); });
    }

    void written(uint64_t gen, const asio::error_code& ec) {
        if (!current(gen) || sends.empty()) return;
        queuedBytes -= sends.front()->size();
        sends.pop_front();
        if (ec) {
            OrnLog::LogError("send failed: " + ec.message(), kSocketLog);
            dropSends();
            return;
        }
        if (!sends.empty()) writeNext(gen);
    }

    std::shared_ptr<Link> selfRef() { return self.lock(); }
    std::weak_ptr<Link> self;
};

OrnNetwork_Socket::OrnNetwork_Socket() : mLink(std::make_shared<Link>()) { mLink->self = mLink; }

OrnNetwork_Socket::~OrnNetwork_Socket() { closeNet(); }

const std::vector<uint8_t>& OrnNetwork_Socket::getBuffer() const {
    static const std::vector<uint8_t> none;
    return none;
}

IOrnReadStream& OrnNetwork_Socket::reader() {
    if (mLink && std::this_thread::get_id() == mLink->ioThread.load() && mLink->frame) return *mLink->frame;
    thread_local OrnByteStream empty;
    return empty;
}

void OrnNetwork_Socket::setCallbacks(ConnectOKCall connectOK, DisconnectCall disconnected, ReceivedCall received,
                                     ErrorCall error, ReceiveDoneCall receiveDone, ClosedCall closed) {
    if (!mLink) return;
    std::lock_guard lock(mLink->callMutex);
    mLink->connectOK = std::move(connectOK);
    mLink->disconnected = std::move(disconnected);
    mLink->received = std::move(received);
    mLink->error = std::move(error);
    mLink->receiveDone = std::move(receiveDone);
    mLink->closed = std::move(closed);
    mLink->receivedBody = nullptr;
}

void OrnNetwork_Socket::setReceivedBodyCall(ReceivedBodyCall receivedBody) {
    if (!mLink) return;
    std::lock_guard lock(mLink->callMutex);
    mLink->receivedBody = std::move(receivedBody);
}

void OrnNetwork_Socket::connection(const std::string& ip, int32_t port) {
    if (!mLink) {
        OrnLog::LogError("connection: this socket was closed by closeNet; make a new one", kSocketLog);
        return;
    }
    Link& link = *mLink;
    if (OrnConfig::isDebugNetWork)
        OrnLog::Log("连接服务器....ip: " + ip + "  port: " + std::to_string(port), kSocketLog);
    uint64_t gen;
    {
        std::lock_guard lock(link.callMutex);
        gen = ++link.generation;
        link.connected = false;
    }
    link.connecting.begin();
    if (!link.thread.joinable()) {
        link.work.emplace(link.io.get_executor());
        link.thread = std::thread([&link] {
            link.ioThread = std::this_thread::get_id();
            link.io.run();
        });
    }
    // The address is parsed here; a host name or a bad port is a connect error like any other.
    asio::error_code ec;
    asio::ip::address address = asio::ip::make_address(ip, ec);
    std::string refused;
    if (ec)
        refused =
            "'" + ip + "' is not a numeric address: host names are not resolved; give a numeric IPv4 or IPv6 address";
    else if (port < 0 || port > 65535)
        refused = "port " + std::to_string(port) + " is outside 0 to 65535";
    OrnFrameCutter::Settings settings{MessageLenthTypeLen.load(), sMaxFrameSize.load(), OrnConfig::isDebugNetWork,
                                      OrnConfig::isDebugNetWorkInDeep};
    const auto timeout = std::chrono::milliseconds(int64_t(double(sConnectTimeout.load()) * 1000));
    asio::post(link.io, [self = mLink, gen, refused, endpoint = asio::ip::tcp::endpoint(address, uint16_t(port)),
                         noDelay = !mUseNagle, settings, timeout] {
        self->settings = settings;
        self->connectTimeout = timeout;
        if (!refused.empty()) {
            self->connecting.end();
            self->closeSocket();
            self->reportError(gen, refused);
            return;
        }
        self->startConnect(gen, endpoint, noDelay);
    });
}

bool OrnNetwork_Socket::isConnected() const { return mLink && mLink->connected.load(); }

size_t OrnNetwork_Socket::queuedSendBytes() const { return mLink ? mLink->queuedBytes.load() : 0; }

bool OrnNetwork_Socket::withinSendBound() {
    const size_t pending = mSendStream.contentLength() + (mLink ? mLink->queuedBytes.load() : 0);
    const auto bound = size_t(sMaxQueuedSendBytes.load());
    if (pending <= bound) {
        mSendBoundReported = false;
        return true;
    }
    // One report per overflow: a peer that stops reading would otherwise get one per send.
    if (!mSendBoundReported && mLink) {
        mSendBoundReported = true;
        const std::string text = "send refused: " + std::to_string(pending) + " bytes would be waiting, more than " +
                                 "sMaxQueuedSendBytes (" + std::to_string(bound) +
                                 "); the server is not reading, sends are dropped until it catches up";
        OrnLog::LogError(text, kSocketLog);
        asio::post(mLink->io, [self = mLink, gen = mLink->generation.load(), text] { self->reportError(gen, text); });
    }
    mSendStream.truncate();
    return false;
}

void OrnNetwork_Socket::needSend() {
    if (mSendStream.contentLength() == 0 || !withinSendBound() || !isConnected()) return;
    auto content = mSendStream.content();
    auto bytes = std::make_shared<const std::vector<uint8_t>>(content.begin(), content.end());
    mSendStream.truncate();
    mLink->queuedBytes += bytes->size();
    asio::post(mLink->io, [self = mLink, gen = mLink->generation.load(), bytes] { self->queue(gen, bytes); });
}

void OrnNetwork_Socket::onSend() { needSend(); }

void OrnNetwork_Socket::disconnect() {
    if (!mLink) return;
    Link& link = *mLink;
    bool was;
    {
        // Under the lock that a connect completion takes to set the flag: once the
        // generation is retired here, nothing can set it again.
        std::lock_guard lock(link.callMutex);
        ++link.generation;
        was = link.connected.exchange(false);
    }
    link.connecting.end();
    if (link.thread.joinable()) asio::post(link.io, [self = mLink] { self->closeSocket(); });
    if (was && OrnConfig::isDebugNetWork) OrnLog::Log("断开与服务器连接!!", kSocketLog);
}

void OrnNetwork_Socket::closeNet() {
    if (!mLink) return;
    disconnect();
    Link& link = *mLink;
    if (link.thread.joinable()) {
        asio::post(link.io, [self = mLink] { self->cutter.dispose(); });
        link.work.reset();
        link.thread.join();
    }
    setCallbacks(nullptr, nullptr, nullptr, nullptr);
    mLink.reset();
}

}  // namespace orn
