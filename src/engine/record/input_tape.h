#pragma once
// The seam between a run and its recording. While a run is recorded or replayed one tape
// is active; the places where outside input reaches the host (the clock, the generator's
// seed, the latched input, the console, the socket, the HTTP client, the microphone, the
// platform side) each ask it in a few lines. Recording, it writes what came in, tagged with
// the frame it came in. Replaying, it answers from the recording instead, in the same frame,
// and compares what the scripts send out with what was sent then: the first difference is
// a divergence, which is logged naming the frame and stops the replay after that frame.
// Main thread only. Without an active tape every hook is one test of a null pointer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/record/payload.h"
#include "engine/record/tape_file.h"

namespace orn::engine::record {

class InputTape {
public:
    // The tape of this run, or null.
    static InputTape* active() { return active_; }

    // Records into `writer` (which the caller keeps open) from now on.
    explicit InputTape(TapeWriter& writer);
    // Answers from `records`, a whole parsed tape.
    explicit InputTape(std::vector<Record> records);
    ~InputTape();
    InputTape(const InputTape&) = delete;
    InputTape& operator=(const InputTape&) = delete;

    bool replaying() const { return !writer_; }

    // Recording: writes `payload` as a record of `kind` in the current frame.
    void note(Kind kind, std::string payload);
    // Replaying: the next record of `kind` when it belongs to the current frame and `accept`
    // (if given) takes it; otherwise nothing. Recording: always nothing.
    std::optional<std::string> due(Kind kind, const std::function<bool(std::string_view)>& accept = nullptr);
    // A value read from outside that the scripts may see at once (a clock, a seed): recording,
    // `real` is written and answered; replaying, the recorded one is answered, and a read the
    // recording did not make in this frame is a divergence (then `real` is answered).
    std::string reading(Kind kind, std::string real);
    // Something the host sends out for the scripts: recording, written; replaying, compared
    // with the recorded one, `describe` rendering both for the divergence message. True when
    // replaying: the caller then sends nothing.
    bool sent(Kind kind, std::string payload, const std::function<std::string(std::string_view)>& describe);

    // Replaying: a record of a frame before `frame` that nothing took is a divergence.
    void checkFrameDone(uint32_t frame);
    // Logs the first difference (as an error line naming the frame); later ones are dropped.
    void diverge(const std::string& difference);
    bool diverged() const { return !divergence_.empty(); }
    const std::string& divergence() const { return divergence_; }

    // The session header and end record of a replayed tape.
    const Record& session() const { return records_.front(); }
    const Record& end() const { return records_.back(); }

private:
    struct Queue {
        std::vector<size_t> indices;  // into records_, in order
        size_t next = 0;
    };
    Queue& queue(Kind kind) { return queues_[static_cast<uint8_t>(kind)]; }
    const Record* peek(Kind kind);

    static inline InputTape* active_ = nullptr;
    TapeWriter* writer_ = nullptr;
    std::vector<Record> records_;
    Queue queues_[256];
    std::string divergence_;
};

// The frame the hooks tag records with: the engine's frame count (0 during the boot).
uint32_t currentFrame();

// Typed helpers for the common hooks.
double readingF64(Kind kind, double real);
uint32_t readingU32(Kind kind, uint32_t real);
int64_t readingI64(Kind kind, int64_t real);
bool readingFlag(Kind kind, bool real);
// Texts that arrive in a frame (console lines): recording, each is written; replaying, they
// are replaced by the frame's recorded ones.
void passTexts(Kind kind, std::vector<std::string>& texts);

}  // namespace orn::engine::record
