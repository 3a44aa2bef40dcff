/*
 * Gives passEvents the byte layout of key and touch events. Each writer and reader pair must
 * handle the same fields in the same order, and the size passed along must match them.
 */
#include "engine/record/input_events.h"

namespace orn::engine::record {

void passKeyEvents(std::vector<std::pair<KeyCode, bool>>& events) {
    // Five bytes: four for the key code, one for pressed or not.
    passEvents(
        Kind::Keys, 5, events,
        [](PayloadWriter& w, const std::pair<KeyCode, bool>& e) {
            w.u32(static_cast<uint32_t>(e.first)).u8(e.second ? 1 : 0);
        },
        [](PayloadReader& r) {
            // Read into a local first, since the order in which function arguments are evaluated
            // is unspecified.
            const auto key = static_cast<KeyCode>(r.u32());
            return std::pair<KeyCode, bool>(key, r.u8() != 0);
        });
}

void passTouchEvents(std::vector<Touch>& events) {
    passEvents(
        Kind::Touches, 13, events,
        [](PayloadWriter& w, const Touch& t) {
            w.i32(t.fingerId).f32(t.position.x).f32(t.position.y).u8(static_cast<uint8_t>(t.phase));
        },
        [](PayloadReader& r) {
            Touch t;
            t.fingerId = r.i32();
            t.position.x = r.f32();
            t.position.y = r.f32();
            const uint8_t phase = r.u8();
            // A phase byte beyond the last enumerator becomes Canceled.
            t.phase = phase <= static_cast<uint8_t>(TouchPhase::Canceled) ? static_cast<TouchPhase>(phase)
                                                                          : TouchPhase::Canceled;
            return t;
        });
}

}  // namespace orn::engine::record
