/*
 * Gathers injected input and turns it into a state that stays fixed for a whole frame. The inject
 * functions only queue under a mutex; latch, once a frame, applies the queued key events to the
 * held and edge bits, then has latchTouches build the frame's touches and take over the mouse
 * position and scroll. The queries read that latched state alone. Mouse buttons travel as key
 * codes, so they share the keyboard's path.
 */
#include "engine/input.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/record/input_events.h"

namespace orn::engine {

namespace {

constexpr std::size_t keyCount = static_cast<std::size_t>(KeyCode::Count);

// The mutex guards the pending fields, which other threads may fill. The queries read the latched
// fields without it.
struct Keyboard {
    std::bitset<keyCount> held, wentDown, wentUp;
    std::mutex pendingMutex;
    std::vector<std::pair<KeyCode, bool>> pending;  // key, down
    std::vector<Touch> pendingTouches;              // in the order injected
    std::vector<Touch> touches;                     // this frame's
    std::optional<glm::vec2> pendingMouse;
    float pendingScroll = 0;
    glm::vec2 mouse{0, 0};
    float scroll = 0;
};

Keyboard& keyboard() {
    static Keyboard k;
    return k;
}

// The cast makes a negative value huge, so one comparison rejects both ends of the range.
bool valid(KeyCode key) { return static_cast<std::size_t>(key) < keyCount && key != KeyCode::None; }

void inject(KeyCode key, bool down) {
    // Rejected here because latch uses the key as a bit index, and an index out of range would
    // throw there.
    if (!valid(key)) return;
    Keyboard& k = keyboard();
    std::lock_guard lock(k.pendingMutex);
    k.pending.emplace_back(key, down);
}

bool test(const std::bitset<keyCount>& bits, KeyCode key) {
    return valid(key) && bits.test(static_cast<std::size_t>(key));
}

}  // namespace

void Input::injectKeyDown(KeyCode key) { inject(key, true); }
void Input::injectKeyUp(KeyCode key) { inject(key, false); }

bool Input::getKeyDown(KeyCode key) { return test(keyboard().wentDown, key); }
bool Input::getKey(KeyCode key) { return test(keyboard().held, key); }
bool Input::getKeyUp(KeyCode key) { return test(keyboard().wentUp, key); }

void Input::injectTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    Keyboard& k = keyboard();
    std::lock_guard lock(k.pendingMutex);
    k.pendingTouches.push_back({fingerId, position, phase});
}

void Input::injectTap(glm::vec2 position, int fingerId) {
    injectTouch(fingerId, position, TouchPhase::Began);
    injectTouch(fingerId, position, TouchPhase::Ended);
}

const std::vector<Touch>& Input::touches() { return keyboard().touches; }

void Input::injectMousePosition(glm::vec2 position) {
    Keyboard& k = keyboard();
    std::lock_guard lock(k.pendingMutex);
    k.pendingMouse = position;
}

void Input::injectMouseScroll(float delta) {
    Keyboard& k = keyboard();
    std::lock_guard lock(k.pendingMutex);
    k.pendingScroll += delta;
}

namespace {
// Button 1 gives the key after Mouse0. A button outside 0 to 2 gives None, which inject drops and
// the queries answer with false.
KeyCode mouseKey(int button) {
    return button >= 0 && button < 3 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button) : KeyCode::None;
}
}  // namespace

void Input::injectMouseButton(int button, bool down) { inject(mouseKey(button), down); }
glm::vec2 Input::mousePosition() { return keyboard().mouse; }
float Input::mouseScrollDelta() { return keyboard().scroll; }
bool Input::getMouseButtonDown(int button) { return getKeyDown(mouseKey(button)); }
bool Input::getMouseButton(int button) { return getKey(mouseKey(button)); }
bool Input::getMouseButtonUp(int button) { return getKeyUp(mouseKey(button)); }

namespace {

// The frame's touches from the last frame's and the injected events: one event a finger a
// frame, the later ones of a finger wait for the next frame.
void latchTouches(Keyboard& k) {
    // Fingers still down carry over as Stationary, and an event below may replace that entry.
    // Ended and Canceled touches are left out, so they show for one frame only. A tap is thus
    // Began in one frame, Ended in the next and gone in the third.
    std::vector<Touch> next;
    for (const Touch& touch : k.touches)
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
            next.push_back({touch.fingerId, touch.position, TouchPhase::Stationary});
    std::vector<Touch> waiting;
    std::vector<int> seen;
    std::lock_guard lock(k.pendingMutex);
    // Runs with the mutex held, so nothing called from here may inject input: the mutex is not
    // recursive.
    record::passTouchEvents(k.pendingTouches);
    for (const Touch& event : k.pendingTouches) {
        if (std::find(seen.begin(), seen.end(), event.fingerId) != seen.end()) {
            waiting.push_back(event);
            continue;
        }
        auto down =
            std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.fingerId == event.fingerId; });
        // Began needs a finger that is up, every other phase one that is down. An ignored event
        // does not mark the finger as seen, so its next event can still count in this frame.
        if (event.phase == TouchPhase::Began ? down != next.end() : down == next.end()) continue;
        seen.push_back(event.fingerId);
        if (down == next.end())
            next.push_back(event);
        else
            *down = event;
    }
    // Events held back stay queued in their order for the next frame.
    k.pendingTouches.swap(waiting);
    k.touches.swap(next);
    if (k.pendingMouse) k.mouse = *k.pendingMouse;
    k.pendingMouse.reset();
    // Takes the sum and restarts it at 0, so a frame without scrolling reads 0.
    k.scroll = std::exchange(k.pendingScroll, 0.0f);
}

}  // namespace

void Input::latch() {
    Keyboard& k = keyboard();
    std::vector<std::pair<KeyCode, bool>> events;
    {
        // The lock covers only the swap. It must be released before latchTouches, which locks the
        // same mutex again.
        std::lock_guard lock(k.pendingMutex);
        events.swap(k.pending);
    }
    record::passKeyEvents(events);
    k.wentDown.reset();
    k.wentUp.reset();
    for (auto [key, down] : events) {
        const auto index = static_cast<std::size_t>(key);
        // Down, down, up on a released key: the second down is skipped, both edge bits end up set,
        // and held ends clear.
        if (down == k.held.test(index)) continue;  // a repeat of the state it is already in
        k.held.set(index, down);
        (down ? k.wentDown : k.wentUp).set(index);
    }
    latchTouches(k);
}

// Clears field by field, since a struct holding a mutex cannot be assigned a fresh value. Events
// still queued are dropped too, so none reach the next latch.
void Input::reset() {
    Keyboard& k = keyboard();
    std::lock_guard lock(k.pendingMutex);
    k.pending.clear();
    k.pendingTouches.clear();
    k.touches.clear();
    k.pendingMouse.reset();
    k.pendingScroll = k.scroll = 0;
    k.mouse = {0, 0};
    k.held.reset();
    k.wentDown.reset();
    k.wentUp.reset();
}

}  // namespace orn::engine
