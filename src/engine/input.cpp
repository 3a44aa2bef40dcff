#include "engine/input.h"

#include <bitset>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace orn::engine {

namespace {

constexpr std::size_t keyCount = static_cast<std::size_t>(KeyCode::Count);

struct Keyboard {
    std::bitset<keyCount> held, wentDown, wentUp;
    std::mutex pendingMutex;
    std::vector<std::pair<KeyCode, bool>> pending;  // key, down
};

Keyboard& keyboard() {
    static Keyboard k;
    return k;
}

bool valid(KeyCode key) { return static_cast<std::size_t>(key) < keyCount && key != KeyCode::None; }

void inject(KeyCode key, bool down) {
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

void Input::latch() {
    Keyboard& k = keyboard();
    std::vector<std::pair<KeyCode, bool>> events;
    {
        std::lock_guard lock(k.pendingMutex);
        events.swap(k.pending);
    }
    k.wentDown.reset();
    k.wentUp.reset();
    for (auto [key, down] : events) {
        const auto index = static_cast<std::size_t>(key);
        if (down == k.held.test(index)) continue;  // a repeat of the state it is already in
        k.held.set(index, down);
        (down ? k.wentDown : k.wentUp).set(index);
    }
}

void Input::reset() {
    Keyboard& k = keyboard();
    std::lock_guard lock(k.pendingMutex);
    k.pending.clear();
    k.held.reset();
    k.wentDown.reset();
    k.wentUp.reset();
}

}  // namespace orn::engine
