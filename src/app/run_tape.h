#pragma once
// `orn run --record FILE` and `orn run --replay FILE`: the run's side of the input tape
// (engine/record/input_tape.h). Recording, the options that shape the run go into the
// session header and the frames run and exit code into the end record; replaying, those
// options come from the header, the frames run as fast as possible, and a divergence ends
// the replay after its frame.

#include <memory>
#include <optional>
#include <string>

#include "app/run_command.h"
#include "engine/audio/wav_file.h"
#include "engine/record/input_tape.h"
#include "engine/record/tape_file.h"

namespace orn::app {

class RunTape {
public:
    // Opens the tape the options name (none: an inactive RunTape). Replaying, `options`
    // takes the recorded run's options. Nullopt with `error` set when the file cannot be
    // written or is refused.
    static std::optional<RunTape> open(RunOptions& options, std::string& error);
    RunTape(RunTape&&) noexcept;
    ~RunTape();

    bool replaying() const { return tape_ && tape_->replaying(); }
    // The sound the microphone hears (the --mic file): recording, written into the tape;
    // replaying, replaced by the recorded one (nullopt: the recording had none).
    std::optional<engine::WavSound> microphone(std::optional<engine::WavSound> sound);
    // Before each frame: false stops the run (a replay that diverged, or one whose recorded
    // frames have all run).
    bool beforeFrame();
    // After the last frame, before the engine is reset: writes the end record, or checks
    // that the replay took every recorded input. Returns the exit code to give: `code`, or
    // kExitReplayDiverged.
    int finish(int code);

private:
    RunTape() = default;

    std::string path_;
    std::unique_ptr<engine::record::TapeWriter> writer_;
    std::unique_ptr<engine::record::InputTape> tape_;
    int64_t recordedFrames_ = -1;
};

}  // namespace orn::app
