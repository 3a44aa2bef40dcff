#pragma once
// The far end of a test connection: a real TCP listener on 127.0.0.1 (ephemeral port) that
// the test drives step by step. Every wait is bounded.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <asio.hpp>

namespace orn::test {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

class LoopbackPeer {
public:
    LoopbackPeer() : mAcceptor(mIo, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {}

    uint16_t port() const { return mAcceptor.local_endpoint().port(); }

    // Takes the next connection in place of the current one; false (the current one kept)
    // when none comes within the time-out.
    bool accept(std::chrono::milliseconds timeout = 5s) {
        asio::ip::tcp::socket next(mIo);
        bool done = false, ok = false;
        mAcceptor.async_accept(next, [&](asio::error_code ec) {
            ok = !ec;
            done = true;
        });
        runUntil([&] { return done; }, timeout);
        if (!done) mAcceptor.cancel(), runUntil([&] { return done; }, 1s);
        if (!ok) return false;
        next.set_option(asio::ip::tcp::no_delay(true));
        mClient.emplace(std::move(next));
        return true;
    }

    void send(const Bytes& bytes) { asio::write(*mClient, asio::buffer(bytes)); }

    // Exactly `n` bytes, or what came before the time-out or the end of the stream.
    Bytes receive(size_t n, std::chrono::milliseconds timeout = 5s) {
        Bytes out(n);
        size_t got = 0;
        bool done = false;
        asio::async_read(*mClient, asio::buffer(out), [&](asio::error_code, size_t k) {
            got = k;
            done = true;
        });
        runUntil([&] { return done; }, timeout);
        if (!done) mClient->cancel(), runUntil([&] { return done; }, 1s);
        out.resize(got);
        return out;
    }

    // Whether the client closed its end within the time-out.
    bool clientClosed(std::chrono::milliseconds timeout = 5s) {
        uint8_t byte;
        bool closed = false, done = false;
        mClient->async_read_some(asio::buffer(&byte, 1), [&](asio::error_code ec, size_t) {
            closed = bool(ec);
            done = true;
        });
        runUntil([&] { return done; }, timeout);
        if (!done) mClient->cancel(), runUntil([&] { return done; }, 1s);
        return closed;
    }

    void close() {
        if (!mClient) return;
        asio::error_code ignored;
        mClient->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        mClient->close(ignored);
    }
    void stopListening() { mAcceptor.close(); }

private:
    void runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        mIo.restart();
        while (!done() && std::chrono::steady_clock::now() < end) {
            mIo.run_one_for(10ms);
            mIo.restart();
        }
    }

    asio::io_context mIo;
    asio::ip::tcp::acceptor mAcceptor;
    std::optional<asio::ip::tcp::socket> mClient;
};

// A listener whose accept queue is full: the kernel drops further connection attempts, so
// a connect to it stays pending (for as long as the test needs) instead of completing.
class StalledListener {
public:
    StalledListener() : mAcceptor(mIo) {
        asio::ip::tcp::endpoint any(asio::ip::address_v4::loopback(), 0);
        mAcceptor.open(any.protocol());
        mAcceptor.bind(any);
        mAcceptor.listen(0);  // room for one connection that is never accepted
        mFiller.connect(mAcceptor.local_endpoint());
    }
    uint16_t port() const { return mAcceptor.local_endpoint().port(); }

private:
    asio::io_context mIo;
    asio::ip::tcp::acceptor mAcceptor;
    asio::ip::tcp::socket mFiller{mIo};
};

// A frame as the wire carries it: the big-endian prefix of `width` bytes, then `body`.
inline Bytes frame(const Bytes& body, int width = 4, std::optional<int64_t> announced = std::nullopt) {
    int64_t size = announced.value_or(int64_t(body.size()));
    Bytes out;
    for (int i = width; i-- > 0;) out.push_back(uint8_t(uint64_t(size) >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Polls `done` until it holds or the time-out passes.
inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

}  // namespace orn::test
