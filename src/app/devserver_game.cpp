/*
 * Runs an asio TCP server on one thread of its own. accept() makes a Session for each connection
 * and queues itself again; the Session gathers what it reads in `pending`, cuts whole frames out,
 * looks each message id up in the reply table and queues the answer. start() binds on the caller's
 * thread, and stop() posts the closing to the server's thread and joins it. Once the thread runs,
 * sockets and buffers belong to it, while the counters and the bound port are atomics that other
 * threads may read.
 */
#include "app/devserver_game.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include <asio.hpp>
#include <nlohmann/json.hpp>

#include "script/pseudo_random_params.h"

namespace orn::app {

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kCheckIdLength = 2;
// One byte of flag and two of id: the smallest message, 00 01 2C, has flag 0 and id 300.
constexpr size_t kMessageHeader = 3;  // zip flag, message id

void logLine(const std::string& text) {
    std::fprintf(stdout, "devserver game: %s\n", text.c_str());
    std::fflush(stdout);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex bytes, optionally separated by spaces, colons or commas.
bool parseHex(const std::string& text, Bytes& out) {
    // `high` holds the first digit of a pair, or -1 between pairs: "2C" gives 2 << 4 | 12 = 0x2C.
    // Separators are skipped even inside a pair.
    out.clear();
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == ',') continue;
        int v = hexValue(c);
        if (v < 0) return false;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    // An odd number of digits leaves half a byte over and is refused. Empty text passes with no
    // bytes, so parseReply() checks the length as well.
    return high < 0;
}

bool parseReply(const nlohmann::json& value, DevserverGameOptions::Reply& reply, std::string& error) {
    if (!value.is_string()) {
        error = "a reply must be a string: \"echo\" or hex bytes";
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text == "echo") {
        reply = {true, {}};
        return true;
    }
    reply.echo = false;
    if (!parseHex(text, reply.body) || reply.body.size() < kMessageHeader) {
        error = "reply \"" + text + "\" is not hex bytes holding at least a zip flag and a message id";
        return false;
    }
    return true;
}

// Reads `width` bytes, at most 4, most significant first: 01 2C gives 1 << 8 | 0x2C = 300. The
// caller must have checked that the bytes are there.
uint32_t be(const uint8_t* p, size_t width) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v = v << 8 | p[i];
    return v;
}

}  // namespace

// Merges the table into `options`: an id that is already there gets the new reply, and a missing
// "replies" or "otherwise" changes nothing. Entries are stored as they are read, so those before a
// bad one remain after a failure.
bool loadReplyTable(const std::string& json, DevserverGameOptions& options, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the reply table is not a JSON object";
        return false;
    }
    if (doc.contains("replies")) {
        if (!doc["replies"].is_object()) {
            error = "\"replies\" must map message ids to replies";
            return false;
        }
        for (const auto& [key, value] : doc["replies"].items()) {
            size_t used = 0;
            unsigned long id = 0;
            try {
                id = std::stoul(key, &used, 0);
            } catch (const std::exception&) {
                used = 0;
            }
            // `used` is how far stoul read: "12ab" stops after 2 of 4 characters and is refused.
            // The range is checked before the cast below, which would turn 65536 into 0.
            if (used != key.size() || id > 0xFFFF) {
                error = "\"" + key + "\" is not a message id (0 to 65535)";
                return false;
            }
            DevserverGameOptions::Reply reply;
            if (!parseReply(value, reply, error)) return false;
            options.replies[static_cast<uint16_t>(id)] = reply;
        }
    }
    if (doc.contains("otherwise")) {
        // Tested first, because parseReply() would refuse "none" as bad hex.
        if (doc["otherwise"] == "none") {
            options.otherwise.reset();
        } else {
            DevserverGameOptions::Reply reply;
            if (!parseReply(doc["otherwise"], reply, error)) return false;
            options.otherwise = reply;
        }
    }
    return true;
}

struct DevserverGame::Impl : std::enable_shared_from_this<DevserverGame::Impl> {
    explicit Impl(DevserverGameOptions o) : options(std::move(o)) {}

    // One client connection; everything here runs on the server's thread.
    struct Session : std::enable_shared_from_this<Session> {
        // The generator restarts from the seed for each connection. The 0 used without a seed has
        // no effect, since handleFrame() then compares nothing.
        Session(Impl& server, asio::ip::tcp::socket s)
            : server(server), socket(std::move(s)), random(server.options.checkIdSeed.value_or(0)) {}

        void readMore() {
            // The captured pointer keeps the Session alive while a read is pending. The next read
            // starts only after this one's bytes are handled, so `chunk` is never filled twice at
            // once.
            socket.async_read_some(asio::buffer(chunk), [self = shared_from_this()](asio::error_code ec, size_t n) {
                if (ec) return;  // closed by the client or by stop()
                self->pending.insert(self->pending.end(), self->chunk.begin(), self->chunk.begin() + n);
                if (self->cutFrames()) self->readMore();
            });
        }

        // Handles every complete frame in `pending`; false when the connection was dropped.
        bool cutFrames() {
            // A configured length other than 2 counts as 4.
            const size_t width = server.options.prefixLength == 2 ? 2 : 4;
            size_t at = 0;
            while (pending.size() - at >= width) {
                // The 4-byte prefix is signed, so FF FF FF FF is -1 and drops the client, while FF
                // FF in 2 bytes is 65535.
                int64_t size = width == 2 ? int64_t(be(&pending[at], 2)) : int64_t(int32_t(be(&pending[at], 4)));
                if (size < 0 || size > server.options.maxFrameSize)
                    return drop("bad frame length " + std::to_string(size));
                // The rest of the frame has yet to arrive. With a 4-byte prefix announcing 10 and
                // 12 bytes held, 12 - 0 - 4 = 8 is less than 10, so the bytes wait for the next
                // read.
                if (pending.size() - at - width < size_t(size)) break;
                if (!handleFrame(&pending[at + width], size_t(size))) return false;
                at += width + size_t(size);
            }
            // Handled frames are erased together after the loop, as handleFrame() works on
            // pointers into `pending`.
            pending.erase(pending.begin(), pending.begin() + ptrdiff_t(at));
            return true;
        }

        bool handleFrame(const uint8_t* body, size_t size) {
            ++server.frames;
            if (server.options.checkIds) {
                if (size < kCheckIdLength) return drop("a frame too short for its check id");
                uint16_t got = uint16_t(be(body, 2));
                if (server.options.checkIdSeed) {
                    // One step for each frame, in order of arrival: skipping or repeating a step
                    // would put all later comparisons out of line with the client.
                    random = OrnPseudoRandomParams::nextState(random);
                    auto expected = uint16_t(OrnPseudoRandomParams::scale(random, 0xffff));
                    if (got != expected) {
                        ++server.checkIdFailures;
                        return drop("check id " + std::to_string(got) + ", expected " + std::to_string(expected));
                    }
                }
                // The check id is removed even when there is no seed to verify it, so the lookup
                // and an echo see the bare message.
                body += kCheckIdLength;
                size -= kCheckIdLength;
            }
            if (size < kMessageHeader) return drop("a message too short for its header");
            const uint16_t id = uint16_t(be(body + 1, 2));
            auto found = server.options.replies.find(id);
            const DevserverGameOptions::Reply* reply =
                found != server.options.replies.end()
                    ? &found->second
                    : (server.options.otherwise ? &*server.options.otherwise : nullptr);
            // Having no answer is not an error; the connection stays open.
            if (!reply) return true;
            return sendFrame(reply->echo ? Bytes(body, body + size) : reply->body);
        }

        bool sendFrame(const Bytes& body) {
            const size_t width = server.options.prefixLength == 2 ? 2 : 4;
            if (width == 2 && body.size() > 0xFFFF)
                return drop("a reply of " + std::to_string(body.size()) + " bytes does not fit the 2-byte prefix");
            auto frame = std::make_shared<Bytes>();
            // Writes the size from its top byte down: 300 in 2 bytes becomes 01 2C.
            for (size_t i = width; i-- > 0;) frame->push_back(uint8_t(body.size() >> (8 * i)));
            frame->insert(frame->end(), body.begin(), body.end());
            // Counts replies as they are queued, not as they are delivered.
            ++server.replies;
            writes.push_back(frame);
            // The front of the queue is the frame being written. A write starts here only if the
            // queue was empty; otherwise the running write's handler goes on, since overlapping
            // async_write calls could mix their bytes.
            if (writes.size() == 1) writeNext();
            return true;
        }

        void writeNext() {
            auto frame = writes.front();
            // The handler's copy of `frame` keeps the buffer alive until the write ends. After an
            // error the chain stops and frames still queued stay unsent.
            asio::async_write(socket, asio::buffer(*frame),
                              [self = shared_from_this(), frame](asio::error_code ec, size_t) {
                                  self->writes.pop_front();
                                  if (!ec && !self->writes.empty()) self->writeNext();
                              });
        }

        // Returns false so that a caller can pass it straight up to readMore(), which then starts
        // no new read. Closing the socket ends pending operations with an error.
        bool drop(const std::string& why) {
            ++server.dropped;
            logLine("dropping a client: " + why);
            asio::error_code ignored;
            socket.close(ignored);
            return false;
        }

        Impl& server;
        asio::ip::tcp::socket socket;
        uint64_t random;
        std::array<uint8_t, 65536> chunk{};
        Bytes pending;
        std::deque<std::shared_ptr<Bytes>> writes;
    };

    void accept() {
        acceptor.async_accept([self = shared_from_this()](asio::error_code ec, asio::ip::tcp::socket s) {
            if (ec) return;  // the acceptor was closed
            ++self->connections;
            asio::error_code ignored;
            s.set_option(asio::ip::tcp::no_delay(true), ignored);
            auto session = std::make_shared<Session>(*self, std::move(s));
            self->sessions.push_back(session);
            session->readMore();
            self->accept();
        });
    }

    DevserverGameOptions options;
    // Declared before the acceptor, which is built on it and must be destroyed first.
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
    // Weak, so that the list does not keep a finished Session and its buffers alive.
    std::vector<std::weak_ptr<Session>> sessions;
    std::thread thread;
    std::atomic<uint16_t> boundPort{0};
    std::atomic<uint64_t> connections{0}, frames{0}, replies{0}, checkIdFailures{0}, dropped{0};
};

DevserverGame::DevserverGame(DevserverGameOptions options) : mImpl(std::make_shared<Impl>(std::move(options))) {}

DevserverGame::~DevserverGame() { stop(); }

bool DevserverGame::start(std::string& error) {
    Impl& impl = *mImpl;
    asio::error_code ec;
    asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), impl.options.port);
    impl.acceptor.open(endpoint.protocol(), ec);
    // Must come before bind() to take effect. Each step runs only if the last one succeeded, so
    // `ec` keeps the first failure.
    if (!ec) impl.acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) impl.acceptor.bind(endpoint, ec);
    if (!ec) impl.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(impl.options.port) + ": " + ec.message();
        return false;
    }
    impl.boundPort = impl.acceptor.local_endpoint().port();
    // Queued before the thread starts, because run() returns at once when an io_context has no
    // work.
    impl.accept();
    impl.thread = std::thread([self = mImpl] { self->io.run(); });
    return true;
}

void DevserverGame::stop() {
    Impl& impl = *mImpl;
    if (!impl.thread.joinable()) return;
    // Closing on the server's thread keeps the sockets from being used by two threads at once.
    // run() returns, and the join ends, when the aborted handlers have run and no work is left.
    asio::post(impl.io, [self = mImpl] {
        asio::error_code ignored;
        self->acceptor.close(ignored);
        for (auto& weak : self->sessions)
            if (auto session = weak.lock()) session->socket.close(ignored);
        self->sessions.clear();
    });
    impl.thread.join();
}

uint16_t DevserverGame::port() const { return mImpl->boundPort; }

DevserverGame::Stats DevserverGame::stats() const {
    // Each counter is read separately, so under load the numbers may not belong to one instant.
    const Impl& impl = *mImpl;
    return {impl.connections, impl.frames, impl.replies, impl.checkIdFailures, impl.dropped};
}

}  // namespace orn::app
