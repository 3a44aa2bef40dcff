/*
 * Ties one run to an input tape, as its writer or its reader. open() chooses the direction from
 * the options and, for a replay, puts the recorded options into the caller's before any frame
 * runs. microphone() and beforeFrame() then work through the same InputTape, and finish() ends it
 * and settles the exit code. With neither file named, tape_ stays null and those three give their
 * plain answers.
 */
#include "app/run_tape.h"

#include <cstdio>
#include <sstream>

#include <fmt/format.h>

#include "app/exit_code.h"
#include "app/parse_number.h"
#include "engine/record/input_events.h"
#include "engine/time.h"

namespace orn::app {

namespace {

using engine::record::InputTape;
using engine::record::Kind;
using engine::record::PayloadReader;
using engine::record::PayloadWriter;

// The options that shape what the scripts see, as "name=value" lines. The DES key is a
// secret and stays out: a replay is given the same key as the recording was.
std::string sessionOf(const RunOptions& o) {
    // Flags go out as 0 or 1 and the platform as its enum number, so applySession can read all but
    // fps and frames as an int.
    return fmt::format("fps={}\nframes={}\nfast={}\nplatform={}\nconsole={}\nrepl={}\ndebug-net={}\n", o.fps, o.frames,
                       int(o.fast), int(o.platform), int(o.console), int(o.repl), int(o.debugNet));
}

// Reads the lines of sessionOf back into `o`, one by one. On false, the options before the damaged
// line have already changed, so the caller must not go on with them.
bool applySession(const std::string& text, RunOptions& o, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        const std::string name = line.substr(0, eq);
        // Without the check for npos, eq + 1 would wrap to 0 and a line with no '=' would pass
        // whole as its own value.
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        int number = 0;
        bool ok = true;
        // fps and frames parse into their own fields. Other values must parse as an int first; the
        // empty branch just leaves ok false for the check after the chain.
        if (name == "fps")
            ok = parseNumber(value, o.fps) && o.fps > 0;
        else if (name == "frames")
            ok = parseNumber(value, o.frames);
        else if (ok = parseNumber(value, number); !ok)
            ;
        else if (name == "fast")
            o.fast = number != 0;
        else if (name == "platform")
            o.platform = static_cast<OrnPlatform::PlatformName>(number);
        else if (name == "console")
            o.console = number != 0;
        else if (name == "repl")
            o.repl = number != 0;
        else if (name == "debug-net")
            o.debugNet = number != 0;
        // Other names are options a later orn recorded; they do not change this replay.
        if (!ok) {
            error = "damaged session header: '" + line + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

// Moving keeps the tape valid: the InputTape is built on *writer_, and the writer stays at its
// heap address when the pointer moves.
RunTape::RunTape(RunTape&&) noexcept = default;
RunTape::~RunTape() = default;

std::optional<RunTape> RunTape::open(RunOptions& options, std::string& error) {
    RunTape run;
    if (!options.recordFile.empty()) {
        run.path_ = options.recordFile;
        run.writer_ = std::make_unique<engine::record::TapeWriter>();
        if (!run.writer_->open(run.path_, error)) return std::nullopt;
        // Written before the InputTape exists, so that the session is the first record, where a
        // replay looks for it with front().
        run.writer_->write({Kind::Session, 0, sessionOf(options)});
        run.tape_ = std::make_unique<InputTape>(*run.writer_);
    } else if (!options.replayFile.empty()) {
        run.path_ = options.replayFile;
        auto records = engine::record::readTapeFile(run.path_, error);
        if (!records) return std::nullopt;
        if (!applySession(records->front().payload, options, error)) {
            error = run.path_ + ": " + error;
            return std::nullopt;
        }
        // Same layout as finish() writes: frame count, then exit code. The code is read just to
        // get past it before whole() judges the payload.
        PayloadReader end(records->back().payload);
        run.recordedFrames_ = end.u32();
        end.i32();
        if (!end.whole()) {
            error = run.path_ + ": damaged end record";
            return std::nullopt;
        }
        // This moves the records away, so the session and end records have to be read before it.
        run.tape_ = std::make_unique<InputTape>(std::move(*records));
    }
    return run;
}

// passEvents works on a list, so the sound travels as a list of none or one.
std::optional<engine::WavSound> RunTape::microphone(std::optional<engine::WavSound> sound) {
    if (!tape_) return sound;
    std::vector<engine::WavSound> sounds;
    if (sound) sounds.push_back(std::move(*sound));
    engine::record::passEvents(
        Kind::Microphone, 8, sounds,
        [](PayloadWriter& w, const engine::WavSound& s) {
            // Frequency, sample count, then the samples; the reader below must take them in this
            // same order.
            w.i32(s.frequency).u32(static_cast<uint32_t>(s.samples.size()));
            for (float sample : s.samples) w.f32(sample);
        },
        [](PayloadReader& r) {
            engine::WavSound s;
            s.frequency = r.i32();
            s.samples.resize(r.count(4));
            for (float& sample : s.samples) sample = r.f32();
            return s;
        });
    if (sounds.empty()) return std::nullopt;
    return std::move(sounds.front());
}

bool RunTape::beforeFrame() {
    if (!tape_) return true;
    if (writer_) {
        writer_->flush();  // a run that crashes keeps what it recorded up to its last frame
        return true;
    }
    // The frame about to run. With 100 recorded frames, a frameCount() of 99 gives 100 and goes
    // on; 100 gives 101 and stops.
    const auto next = engine::Time::frameCount() + 1;
    tape_->checkFrameDone(static_cast<uint32_t>(next));
    return !tape_->diverged() && next <= recordedFrames_;
}

int RunTape::finish(int code) {
    if (!tape_) return code;
    const auto frames = static_cast<uint32_t>(engine::Time::frameCount());
    if (writer_) {
        // The InputTape goes before the writer it was built on is closed. The end record comes
        // last because open() reads it with back().
        tape_.reset();
        writer_->write({Kind::End, frames, PayloadWriter().u32(frames).i32(code).take()});
        if (!writer_->close()) {
            std::fprintf(stderr, "orn: --record: %s\n", writer_->error().c_str());
            return kExitCannotWrite;
        }
        std::fprintf(stderr, "orn: recorded %u frames into %s\n", frames, path_.c_str());
        return code;
    }
    // The number beforeFrame() would have passed for one more frame, so the last frame is checked
    // like those before it.
    tape_->checkFrameDone(frames + 1);
    const bool diverged = tape_->diverged();
    // Copied out before reset() destroys the tape that holds it.
    const std::string divergence = tape_->divergence();
    tape_.reset();
    if (diverged) {
        std::fprintf(stderr, "orn: %s: %s\n", path_.c_str(), divergence.c_str());
        return kExitReplayDiverged;
    }
    std::fprintf(stderr, "orn: replayed %u frames of %s\n", frames, path_.c_str());
    return code;
}

}  // namespace orn::app
