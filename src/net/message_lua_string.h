#pragma once
// The message object that carries one received frame from the I/O thread to the main
// thread: the message id and payload, without the zip flag. Objects are pooled; a pooled
// buffer grows to the largest message seen and is never shrunk, so steady traffic
// allocates nothing. The pool takes its own lock: the I/O thread takes from it, the main
// thread gives back, each a batch at a time.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "net/message_stream.h"

namespace orn {

class OrnMessageLuaString : public IOrnMessage, public std::enable_shared_from_this<OrnMessageLuaString> {
public:
    static constexpr size_t kInitialBufferSize = 1024;

    // A pooled (or new) message holding the frame body of `size` bytes read from `stream`.
    // A body without its zip flag (size below 1) throws std::runtime_error, reading nothing.
    static std::shared_ptr<OrnMessageLuaString> create(IOrnReadStream& stream, int32_t size);
    // Back into the pool.
    static void clear(const std::shared_ptr<OrnMessageLuaString>& msg);
    // All of them moved back into the pool under one lock; `msgs` is left empty.
    static void clear(std::vector<std::shared_ptr<OrnMessageLuaString>>& msgs);

    void init(IOrnReadStream& stream, int32_t size);

    // Puts this message back into the pool.
    void clear() override { clear(shared_from_this()); }
    const std::vector<uint8_t>& getBuffer() const override { return mBuffer; }
    int32_t getLength() const override { return length; }
    void resetPosition() override {}
    uint16_t getMsgType() const override { return 0; }
    bool doData() override { return true; }
    bool isValid() override { return true; }

protected:
    std::vector<uint8_t> mBuffer = std::vector<uint8_t>(kInitialBufferSize);
    int32_t length = 0;

private:
    static inline std::mutex sPoolLock;
    static inline std::deque<std::shared_ptr<OrnMessageLuaString>> sMessageQueue;
};

}  // namespace orn
