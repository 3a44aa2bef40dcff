/*
 * Interrupts a Lua script when frames stop beginning for longer than a limit. The main thread
 * counts frames, and a watching thread compares that count with the last one it saw, both under
 * one mutex.
 */
#include "app/watchdog.h"

#include <fmt/format.h>

#include "lua/interrupt.h"

namespace orn::app {

Watchdog::Watchdog(double limitSeconds)
    : mMessage(fmt::format("watchdog: the script ran for more than {} s without the frame ending (an endless "
                           "loop?); `orn run --watchdog SECONDS` sets the limit, 0 turns it off",
                           limitSeconds)),
      mLimit(limitSeconds),
      mThread([this] { watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_one();
    mThread.join();
    lua::cancelInterrupt();
}

void Watchdog::beat() {
    std::lock_guard lock(mMutex);
    ++mBeats;
    // Cancelled under the same lock the watcher holds while requesting, so no request can slip in
    // between.
    lua::cancelInterrupt();
}

// Looks a few times per limit, so a stuck frame is interrupted between 1 and 1.25 limits in.
void Watchdog::watch() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mMutex);
    int64_t seen = mBeats;
    auto since = Clock::now();
    bool interrupted = false;
    // With a limit of 10 s it wakes every 2.5 s, or at once when stopping.
    while (!mWake.wait_for(lock, mLimit / 4, [this] { return mStopping; })) {
        if (mBeats != seen) {
            seen = mBeats;
            since = Clock::now();
            interrupted = false;
        } else if (!interrupted && Clock::now() - since >= mLimit) {
            lua::requestInterrupt(mMessage.c_str());
            interrupted = true;
        }
    }
}

}  // namespace orn::app
