/*
 * Records what a run reads and sends, or plays it back from records. When replaying, records are
 * queued by kind and taken in order, and a hook's record must belong to the current frame. The
 * first mismatch is kept as the divergence; from then on readings return real values and no more
 * records are taken. The free functions at the end reach the tape through InputTape::active() and
 * leave their input unchanged when there is none.
 */
#include "engine/record/input_tape.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/time.h"

namespace orn::engine::record {

uint32_t currentFrame() { return static_cast<uint32_t>(Time::frameCount()); }

InputTape::InputTape(TapeWriter& writer) : writer_(&writer) { active_ = this; }

// Queues hold indices into records_, so kinds advance independently of each other. The bound is
// written i + 1 < size because size - 1 would wrap around for an empty list.
InputTape::InputTape(std::vector<Record> records) : records_(std::move(records)) {
    // The session header and the end record are read by the command, never by a hook.
    for (size_t i = 1; i + 1 < records_.size(); ++i) queue(records_[i].kind).indices.push_back(i);
    active_ = this;
}

InputTape::~InputTape() {
    // A tape created later may have become the active one, and must stay so.
    if (active_ == this) active_ = nullptr;
}

void InputTape::note(Kind kind, std::string payload) {
    // A replaying tape has no writer, so a note made on it does nothing.
    if (writer_) writer_->write({kind, currentFrame(), std::move(payload)});
}

const Record* InputTape::peek(Kind kind) {
    Queue& q = queue(kind);
    return q.next < q.indices.size() ? &records_[q.indices[q.next]] : nullptr;
}

// Finding nothing due is a normal answer here, not a divergence. A record that accept refuses
// stays at the head of its queue.
std::optional<std::string> InputTape::due(Kind kind, const std::function<bool(std::string_view)>& accept) {
    if (!replaying() || diverged()) return std::nullopt;
    const Record* next = peek(kind);
    if (!next || next->frame != currentFrame() || (accept && !accept(next->payload))) return std::nullopt;
    ++queue(kind).next;
    return next->payload;
}

std::string InputTape::reading(Kind kind, std::string real) {
    if (!replaying()) {
        note(kind, real);
        return real;
    }
    if (diverged()) return real;
    const Record* next = peek(kind);
    // Unlike in due(), a missing record is a divergence: the game made a reading that the recorded
    // run did not make in this frame.
    if (!next || next->frame != currentFrame()) {
        diverge(fmt::format("the game read a {} that the recording did not read in this frame{}", kindName(kind),
                            next ? fmt::format(" (its next one is in frame {})", next->frame) : std::string()));
        return real;
    }
    ++queue(kind).next;
    return next->payload;
}

// False while recording, true throughout a replay, even after it has diverged.
bool InputTape::sent(Kind kind, std::string payload, const std::function<std::string(std::string_view)>& describe) {
    if (!replaying()) {
        note(kind, std::move(payload));
        return false;
    }
    if (diverged()) return true;
    const Record* next = peek(kind);
    if (!next) {
        diverge(fmt::format("the game sent a {} the recording never sent: {}", kindName(kind), describe(payload)));
    } else if (next->frame != currentFrame() || next->payload != payload) {
        diverge(fmt::format("the game sent a different {} than recorded: recorded (frame {}) {}; now {}",
                            kindName(kind), next->frame, describe(next->payload), describe(payload)));
    } else {
        ++queue(kind).next;
    }
    return true;
}

void InputTape::checkFrameDone(uint32_t frame) {
    if (!replaying() || diverged()) return;
    for (Queue& q : queues_) {
        if (q.next == q.indices.size()) continue;
        const Record& left = records_[q.indices[q.next]];
        // Looking at the head of each queue is enough, as records are taken in order. With frame
        // 10 done, a record left from frame 9 diverges, while one from frame 10 does not yet.
        if (left.frame < frame) {
            diverge(fmt::format("the recording has a {} in frame {} that the game did not take", kindName(left.kind),
                                left.frame));
            return;
        }
    }
}

void InputTape::diverge(const std::string& difference) {
    // Only the first difference is kept and logged, since later ones may merely follow from it.
    if (diverged()) return;
    divergence_ = fmt::format("replay diverged at frame {}: {}", currentFrame(), difference);
    Log::error(divergence_);
}

namespace {

// A reading through the tape as a payload of one field; a recorded field of the wrong size
// is a divergence, answered with the real value.
template <typename T, typename Put, typename Get>
T readingOf(Kind kind, T real, Put put, Get get) {
    InputTape* tape = InputTape::active();
    if (!tape) return real;
    PayloadWriter w;
    (w.*put)(real);
    // While recording, the same bytes come back and decode to the real value; in a replay they are
    // the recorded ones.
    const std::string seen = tape->reading(kind, w.take());
    PayloadReader r(seen);
    const T value = (r.*get)();
    if (r.whole()) return value;
    tape->diverge("a malformed " + kindName(kind) + " in the recording");
    return real;
}

}  // namespace

double readingF64(Kind kind, double real) { return readingOf(kind, real, &PayloadWriter::f64, &PayloadReader::f64); }
uint32_t readingU32(Kind kind, uint32_t real) {
    return readingOf(kind, real, &PayloadWriter::u32, &PayloadReader::u32);
}
int64_t readingI64(Kind kind, int64_t real) { return readingOf(kind, real, &PayloadWriter::i64, &PayloadReader::i64); }
// Stored as a four-byte 0 or 1; a recorded value other than 0 reads as true.
bool readingFlag(Kind kind, bool real) { return readingU32(kind, real ? 1 : 0) != 0; }

// Each text is a record of its own, so an empty list records nothing. In a replay the real texts
// are discarded, and the loop stops at the first record of another frame.
void passTexts(Kind kind, std::vector<std::string>& texts) {
    InputTape* tape = InputTape::active();
    if (!tape) return;
    if (!tape->replaying()) {
        for (const std::string& text : texts) tape->note(kind, text);
        return;
    }
    texts.clear();
    while (auto text = tape->due(kind)) texts.push_back(std::move(*text));
}

}  // namespace orn::engine::record
