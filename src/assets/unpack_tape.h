#pragma once
// An unpack job's hook into a recorded or replayed run (engine/record/input_tape.h). The
// job works on local files, so a replay runs it for real; what comes from outside is when
// the main thread sees it get how far. Recording, the frame's view of the job is written;
// replaying, the frame waits (at most kMaxWaitSeconds) until the real job has got as far
// as the recorded one had and then sees the recorded view, so the scripts see the same
// progress, finish or failure in the same frame, with the files unpacked.

#include <cstdint>
#include <functional>

namespace orn::unpack_tape {

inline constexpr double kMaxWaitSeconds = 60;

struct View {
    enum State : uint8_t { None = 0, Running = 1, Finished = 2, Failed = 3 };
    State state = None;
    double done = 0;   // how far, in the job's own unit (bytes, or a fraction)
    double total = 0;  // of how much
};

// The view through the tape; `look` reads the real job's (and is asked again while waiting).
View pass(const std::function<View()>& look);

}  // namespace orn::unpack_tape
