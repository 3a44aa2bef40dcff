#pragma once
// The outside waits in flight (socket connects, web requests, downloads), counted by kind, so
// the host can tell a game stepped as fast as possible that its frames run ahead of its I/O.
// Each operation holds one IoWait; begin() and end() pair up however often they are called, from
// any thread.

#include <atomic>
#include <cstddef>

namespace orn::engine {

enum class IoWaitKind { SocketConnect, WebRequest, Download };
inline constexpr std::size_t kIoWaitKinds = 3;

// "a socket connect", "a web request", "a download".
const char* describeIoWait(IoWaitKind kind);

// How many operations of this kind are waiting now.
int ioWaitsPending(IoWaitKind kind) noexcept;

class IoWait {
public:
    explicit IoWait(IoWaitKind kind, bool pending = false) noexcept;
    ~IoWait() { end(); }
    IoWait(const IoWait&) = delete;
    IoWait& operator=(const IoWait&) = delete;

    void begin() noexcept;
    void end() noexcept;

private:
    const IoWaitKind mKind;
    std::atomic<bool> mPending{false};
};

}  // namespace orn::engine
