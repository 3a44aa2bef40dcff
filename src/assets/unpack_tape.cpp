/*
 * Passes the main thread's view of an unpack job through the input tape. Without a tape the real
 * view goes straight back; a recording also writes it; a replay polls the job until it has caught
 * up with the recorded view, then returns that one. A malformed payload, or a job that does not
 * catch up, is reported as a divergence and the real view is returned.
 */
#include "assets/unpack_tape.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "engine/record/input_tape.h"

namespace orn::unpack_tape {

namespace {

using engine::record::InputTape;
using engine::record::Kind;
using engine::record::PayloadReader;
using engine::record::PayloadWriter;

// The real job has got as far as the recorded view: the same end, or at least as far along.
bool reached(const View& real, const View& recorded) {
    if (recorded.state >= View::Finished) return real.state == recorded.state;
    // With 0.4 recorded, a real 0.3 waits and 0.5 passes. A job that has already ended passes too,
    // as its progress may grow no further.
    if (recorded.state == View::Running) return real.state >= View::Finished || real.done >= recorded.done;
    return true;
}

const char* named(View::State state) {
    constexpr const char* names[] = {"idle", "running", "finished", "failed"};
    return state <= View::Failed ? names[state] : "unknown";
}

}  // namespace

View pass(const std::function<View()>& look) {
    InputTape* tape = InputTape::active();
    View real = look();
    if (!tape) return real;
    const std::string payload =
        tape->reading(Kind::Unpack, PayloadWriter().u8(real.state).f64(real.done).f64(real.total).take());
    if (!tape->replaying()) return real;
    PayloadReader r(payload);
    View recorded;
    recorded.state = static_cast<View::State>(r.u8());
    recorded.done = r.f64();
    recorded.total = r.f64();
    if (!r.whole() || recorded.state > View::Failed) {
        tape->diverge("a malformed " + engine::record::kindName(Kind::Unpack) + " in the recording");
        return real;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMaxWaitSeconds);
    while (!reached(real, recorded)) {
        // Two ended views that still differ, such as finished against failed, will not meet, so
        // the wait stops before the deadline.
        if (std::chrono::steady_clock::now() > deadline ||
            (real.state >= View::Finished && recorded.state >= View::Finished)) {
            tape->diverge(fmt::format("an unpack was {} at {} of {} in the recording, but is {} at {} of {}",
                                      named(recorded.state), recorded.done, recorded.total, named(real.state),
                                      real.done, real.total));
            return real;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        real = look();
    }
    return recorded;
}

}  // namespace orn::unpack_tape
