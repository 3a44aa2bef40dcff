#pragma once
// The message object that carries one received frame from the I/O thread to the main
// thread: the message id and payload, without the zip flag. It is a view: its bytes live in
// the buffer of the receive that brought them (OrnReceivedBatch), which is reused once the
// main thread has delivered the batch. A view is therefore valid only while its batch is
// being delivered; whatever keeps a message longer copies it (copy on escape): scripts get
// their own byte string, and getBuffer() hands out a copy of the message's bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "net/message_stream.h"

namespace orn {

class OrnMessageLuaString : public IOrnMessage {
public:
    explicit OrnMessageLuaString(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    // The message's bytes in place, valid while its batch is.
    std::span<const uint8_t> bytes() const { return mBytes; }

    // The batch, not the message, goes back to its pool: nothing to do.
    void clear() override {}
    // A copy of the bytes, which stays valid after the batch is reused.
    const std::vector<uint8_t>& getBuffer() const override;
    int32_t getLength() const override { return int32_t(mBytes.size()); }
    void resetPosition() override {}
    uint16_t getMsgType() const override { return 0; }
    bool doData() override { return true; }
    bool isValid() override { return true; }

private:
    std::span<const uint8_t> mBytes;
    mutable std::vector<uint8_t> mCopy;
};

}  // namespace orn
