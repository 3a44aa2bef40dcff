#pragma once

#include "engine/key_code.h"

namespace orn::engine {

// Keyboard state as the frame sees it. Injected key events wait until the next
// Engine::step latches them, so a key goes down in exactly one frame however many times
// that frame asks. A down and an up injected before the same frame make a tap: both
// edges in that frame, not held afterwards. Injection is safe from any thread; the
// queries are for the main thread.
class Input {
public:
    static void injectKeyDown(KeyCode key);
    static void injectKeyUp(KeyCode key);

    // Went down in this frame.
    static bool getKeyDown(KeyCode key);
    // Held during this frame.
    static bool getKey(KeyCode key);
    // Went up in this frame.
    static bool getKeyUp(KeyCode key);

private:
    friend class Engine;
    static void latch();
    static void reset();
};

}  // namespace orn::engine
