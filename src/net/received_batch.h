#pragma once
// The messages of one receive, for the trip from the I/O thread to the main thread: their
// bytes (message id and payload, the zip flag dropped) back to back in one buffer, and
// where each begins and ends. A batch is filled on the I/O thread, handed over whole,
// delivered on the main thread and then emptied and reused, so its storage grows to the
// largest receive seen and steady traffic allocates nothing per message.

#include <cstdint>
#include <span>
#include <vector>

#include "net/message_lua_string.h"

namespace orn {

class OrnReceivedBatch {
public:
    OrnReceivedBatch() = default;
    // Messages point into the batch: it stays where it was made.
    OrnReceivedBatch(const OrnReceivedBatch&) = delete;
    OrnReceivedBatch& operator=(const OrnReceivedBatch&) = delete;

    // Appends the message a frame body carries. A body without its zip flag throws
    // std::runtime_error and adds nothing.
    void add(std::span<const uint8_t> body);

    size_t size() const { return mEnds.size(); }
    bool empty() const { return mEnds.empty(); }
    // Message `index` as a view into this batch, valid until clear().
    OrnMessageLuaString message(size_t index) const { return OrnMessageLuaString(bytes(index)); }
    std::span<const uint8_t> bytes(size_t index) const {
        const uint32_t begin = index == 0 ? 0 : mEnds[index - 1];
        return {mBytes.data() + begin, size_t(mEnds[index] - begin)};
    }

    // Empty again; the storage stays for the next receive.
    void clear();

private:
    std::vector<uint8_t> mBytes;
    // One past each message's last byte in mBytes.
    std::vector<uint32_t> mEnds;
};

}  // namespace orn
