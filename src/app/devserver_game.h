#pragma once
// The game endpoint of `orn devserver`: a reference game server on loopback that a server
// team can read. It speaks the client's frames ([length prefix][check id?][message], the
// prefix 2 bytes unsigned or 4 bytes signed, big-endian), verifies check ids against the
// shared generator when it knows the seed, and answers each message from a reply table:
// message id -> reply frame body, or an echo of the message. It shares only the generator
// constants and the encoding header with the client; its framing is its own.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orn::app {

struct DevserverGameOptions {
    uint16_t port = 0;  // 0: an ephemeral port
    int prefixLength = 4;
    // Every client frame carries a 2-byte check id before its message.
    bool checkIds = false;
    // Verify the check ids: the generator replays the client's sequence from this seed.
    std::optional<uint64_t> checkIdSeed;
    int32_t maxFrameSize = 16 * 1024 * 1024;

    // What the server answers a message with (a frame body: zip flag, id, payload).
    struct Reply {
        bool echo = false;
        std::vector<uint8_t> body;
    };
    std::map<uint16_t, Reply> replies;
    // For ids the table lacks; nullopt: no answer.
    std::optional<Reply> otherwise = Reply{true, {}};
};

// Reads a reply table: {"replies": {"<id>": "<hex bytes>" | "echo", ...},
// "otherwise": "echo" | "none" | "<hex bytes>"}. Ids are decimal or 0x-prefixed. False with
// `error` set on a malformed table.
bool loadReplyTable(const std::string& json, DevserverGameOptions& options, std::string& error);

class DevserverGame {
public:
    explicit DevserverGame(DevserverGameOptions options);
    ~DevserverGame();

    // Binds 127.0.0.1 and starts serving on a thread of its own. False with `error` set.
    bool start(std::string& error);
    // Closes the listener and every session and joins the thread.
    void stop();
    uint16_t port() const;

    // Counters for the log and for tests.
    struct Stats {
        uint64_t connections = 0, frames = 0, replies = 0, checkIdFailures = 0, dropped = 0;
    };
    Stats stats() const;

private:
    struct Impl;
    std::shared_ptr<Impl> mImpl;
};

}  // namespace orn::app
