/*
 * Checks how pass() paces a replay: it asks the job for its view until the job has got as far as
 * the recorded one. A case builds a tape around one recorded view, runs a scripted job against it,
 * and compares the number of looks, the view returned and the divergence text.
 */
#include "assets/unpack_tape.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/record/input_tape.h"

namespace orn::unpack_tape {
namespace {

using engine::record::InputTape;
using engine::record::Kind;
using engine::record::PayloadWriter;
using engine::record::Record;

std::vector<Record> recordedView(View v) {
    return {{Kind::Session, 0, ""},
            {Kind::Unpack, 0, PayloadWriter().u8(v.state).f64(v.done).f64(v.total).take()},
            {Kind::End, 0, ""}};
}

// A job that the replay finds behind the recording: it gets one step further at each look.
struct SlowJob {
    std::vector<View> steps;
    size_t looks = 0;
    // Past the last step this repeats that step while looks goes on counting. steps must not be
    // empty, as size() - 1 would wrap.
    View look() { return steps[std::min(looks++, steps.size() - 1)]; }
};

TEST(UnpackTapeTest, AReplayWaitsUntilItsJobHasGotAsFarAsTheRecordedOne) {
    engine::Engine::instance().reset();
    const View running{View::Running, 0, 10}, half{View::Running, 5, 10}, done{View::Finished, 10, 10},
        failed{View::Failed, 3, 10};
    struct Case {
        const char* what;
        View recorded;
        std::vector<View> job;
        size_t looks;  // how many times the job was looked at before the frame went on
        View::State seen;
        std::string divergence;
    };
    // With half recorded (5 of 10), a job already at done is looked at once, and the recorded
    // Running comes back instead of the job's Finished. In the last case the job's own Failed is
    // returned, on the second look.
    const Case cases[] = {
        {"a finish waits for the job's", done, {running, half, done}, 3, View::Finished, ""},
        {"progress waits until the job is as far", half, {running, running, half, done}, 3, View::Running, ""},
        {"a job further along goes on at once", half, {done}, 1, View::Running, ""},
        {"a job that failed where the recorded one finished diverges", done, {running, failed}, 2, View::Failed,
         "replay diverged at frame 0: an unpack was finished at 10 of 10 in the recording, but is failed at 3 of 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputTape tape(recordedView(c.recorded));
        SlowJob job{c.job};
        const View seen = pass([&] { return job.look(); });
        EXPECT_EQ(job.looks, c.looks);
        EXPECT_EQ(seen.state, c.seen);
        EXPECT_EQ(tape.divergence(), c.divergence);
    }
}

}  // namespace
}  // namespace orn::unpack_tape
