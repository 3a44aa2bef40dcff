#pragma once
// Finds a script stuck in an endless loop: when no frame has begun for the limit, the script
// running now is interrupted with an error that names the limit (lua/interrupt.h), which the
// host call that ran it logs with the callback's name and traceback.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace orn::app {

class Watchdog {
public:
    // Starts watching; limitSeconds > 0.
    explicit Watchdog(double limitSeconds);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Main thread, as each frame begins: the game is alive. Withdraws an interrupt that no
    // script has received yet, so it never lands in a later, healthy frame.
    void beat();

private:
    void watch();

    const std::string mMessage;
    const std::chrono::duration<double> mLimit;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    int64_t mBeats = 0;
    std::thread mThread;  // last: starts once the rest is ready
};

}  // namespace orn::app
