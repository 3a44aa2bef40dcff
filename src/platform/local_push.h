#pragma once
// Local notifications, scheduled through the app's Java class Tools.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/delegate.h"

namespace orn::platform {

class LocalPush {
public:
    using Clock = std::chrono::system_clock;

    // Asked (with no arguments) to schedule the notifications when the app goes to the
    // background.
    static inline DelegatePtr NotifyDelegate;
    // The clock Message measures from (tests set it).
    static inline std::function<Clock::time_point()> now = [] { return Clock::now(); };

    // A past time moves one day later with mode 1, seven with mode 2, and is dropped
    // otherwise; on Android the delay in milliseconds goes to "LocalNotification".
    static void Message(int32_t id, const std::string& message, Clock::time_point time, int32_t mode);
    static void Clear();
    // The boot component's call after every pause and resume.
    static void OnApplicationPause(bool paused);
};

}  // namespace orn::platform
