#pragma once
// With --fast the frames do not wait for sockets, web requests or downloads, which take wall
// time: a game that counts frames or engine seconds can end before its I/O does. This says so,
// once per kind of wait, when one has stayed pending for a few seconds of engine time.

#include <array>
#include <cstdint>

#include "engine/io_wait.h"

namespace orn::app {

class FastModeWaits {
public:
    // Engine seconds an outside wait may last before it is mentioned.
    static constexpr double kNoticeSeconds = 5;

    explicit FastModeWaits(double fps);

    // Main thread, as each frame begins.
    void frameBegins();

private:
    const int64_t mNoticeFrames;
    std::array<int64_t, engine::kIoWaitKinds> mFramesWaited{};
    std::array<bool, engine::kIoWaitKinds> mNoticed{};
};

}  // namespace orn::app
