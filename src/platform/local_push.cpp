/*
 * Turns a point in time into a millisecond delay and hands it to Java, on Android alone; a time
 * already past is moved on by its mode or dropped. Pausing clears what is scheduled and then asks
 * the delegate to schedule afresh, while resuming just clears.
 */
#include "platform/local_push.h"

#include "core/platform.h"
#include "platform/java_classes.h"
#include "platform/java_side.h"

namespace orn::platform {

namespace {

bool onAndroid() { return OrnPlatform::targetPlatform == OrnPlatform::PlatformName::Android; }
bool onMobile() { return onAndroid() || OrnPlatform::targetPlatform == OrnPlatform::PlatformName::Ios; }

}  // namespace

void LocalPush::Message(int32_t id, const std::string& message, Clock::time_point time, int32_t mode) {
    const auto current = now();
    if (time < current) {
        using Days = std::chrono::hours;
        if (mode == 1)
            time += Days(24);
        else if (mode == 2)
            time += Days(24 * 7);
        else
            return;
    }
    if (!onAndroid()) return;
    int64_t delay = std::chrono::duration_cast<std::chrono::milliseconds>(time - current).count();
    javaVoid(javaAppClass("Tools"), "LocalNotification", {id, message, delay, mode});
}

void LocalPush::Clear() {
    if (onAndroid()) javaVoid(javaAppClass("Tools"), "ClearAllNotifications");
}

void LocalPush::OnApplicationPause(bool paused) {
    if (!onMobile()) return;
    // Cleared first, so that what the delegate schedules next is kept. On iOS the clear does
    // nothing, yet the delegate still runs.
    Clear();
    if (paused && NotifyDelegate) NotifyDelegate->call();
}

}  // namespace orn::platform
