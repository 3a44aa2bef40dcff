/*
 * Counts, for each kind of wait, the consecutive frames on which it was pending, and logs one
 * warning when the count reaches the limit.
 */
#include "app/fast_mode_waits.h"

#include <cmath>

#include <fmt/format.h>

#include "core/log.h"

namespace orn::app {

// At 30 fps the limit is 5 * 30 = 150 frames. It is at least 1, since a limit of 0 would warn with
// nothing pending.
FastModeWaits::FastModeWaits(double fps) : mNoticeFrames(std::max<int64_t>(1, std::llround(kNoticeSeconds * fps))) {}

void FastModeWaits::frameBegins() {
    for (size_t i = 0; i < engine::kIoWaitKinds; ++i) {
        const auto kind = engine::IoWaitKind(i);
        // A frame with nothing pending restarts the count.
        mFramesWaited[i] = engine::ioWaitsPending(kind) > 0 ? mFramesWaited[i] + 1 : 0;
        if (mNoticed[i] || mFramesWaited[i] < mNoticeFrames) continue;
        mNoticed[i] = true;
        OrnLog::LogWarning(fmt::format("fast mode (--fast): {} has been pending for {} frames ({} s of engine time); "
                                       "the frames do not wait for it, so a game that counts frames or seconds may "
                                       "end before it is done (without --fast the frames keep wall time)",
                                       engine::describeIoWait(kind), mNoticeFrames, kNoticeSeconds),
                           OrnLog::LogType::Game);
    }
}

}  // namespace orn::app
