#pragma once
// The input hooks: the events a frame latches (keys, touches, the platform's messages) go
// through the tape. Recording, a frame's
// events are written (none: nothing); replaying, they are replaced by the recorded ones,
// so injections made again by the replayed scripts are not seen twice.

#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/record/input_tape.h"

namespace orn::engine::record {

void passKeyEvents(std::vector<std::pair<KeyCode, bool>>& events);
void passTouchEvents(std::vector<Touch>& events);

// The same for any frame's batch of `events`, each written by `put` and read back by `get`
// (at least `eventBytes` long in the payload).
template <typename Events, typename Put, typename Get>
void passEvents(Kind kind, size_t eventBytes, Events& events, Put put, Get get) {
    InputTape* tape = InputTape::active();
    if (!tape) return;
    if (!tape->replaying()) {
        if (events.empty()) return;
        PayloadWriter w;
        w.u32(static_cast<uint32_t>(events.size()));
        for (const auto& e : events) put(w, e);
        tape->note(kind, w.take());
        return;
    }
    events.clear();
    auto payload = tape->due(kind);
    if (!payload) return;
    PayloadReader r(*payload);
    const uint32_t n = r.count(eventBytes);
    for (uint32_t i = 0; i < n; ++i) events.push_back(get(r));
    if (!r.whole()) {
        events.clear();
        tape->diverge("a malformed " + kindName(kind) + " in the recording");
    }
}

}  // namespace orn::engine::record
