/*
 * Keeps one process-wide atomic counter per kind of wait. An IoWait's own flag decides whether
 * begin or end moves that counter, so one object never adds more than one to it.
 */
#include "engine/io_wait.h"

#include <array>

namespace orn::engine {

namespace {
std::array<std::atomic<int>, kIoWaitKinds> pendingByKind{};
}

const char* describeIoWait(IoWaitKind kind) {
    switch (kind) {
        case IoWaitKind::SocketConnect:
            return "a socket connect";
        case IoWaitKind::WebRequest:
            return "a web request";
        case IoWaitKind::Download:
            return "a download";
    }
    return "an outside operation";
}

int ioWaitsPending(IoWaitKind kind) noexcept { return pendingByKind[std::size_t(kind)].load(); }

IoWait::IoWait(IoWaitKind kind, bool pending) noexcept : mKind(kind) {
    if (pending) begin();
}

void IoWait::begin() noexcept {
    // exchange returns the old flag, so of two racing calls only the one that saw false adds;
    // begin, begin, end leaves the count where it started.
    if (!mPending.exchange(true)) ++pendingByKind[std::size_t(mKind)];
}

void IoWait::end() noexcept {
    if (mPending.exchange(false)) --pendingByKind[std::size_t(mKind)];
}

}  // namespace orn::engine
