#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/key_code.h"

namespace orn::engine {

// Keyboard state as the frame sees it. Injected key events wait until the next
// Engine::step latches them, so a key goes down in exactly one frame however many times
// that frame asks. A down and an up injected before the same frame make a tap: both
// edges in that frame, not held afterwards. Injection is safe from any thread; the
// queries are for the main thread.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in a frame; positions are screen pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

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

    // Touches: an injected event is seen by the next frame that latches it. A finger that
    // began and has not ended stays in the frame's touches as Stationary; a finger's events are
    // seen one a frame, so a Began and an Ended injected together make a tap over two frames.
    // Moving a finger that is not down, or beginning one that is, is ignored.
    static void injectTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    // Began now, Ended the frame after, at one position.
    static void injectTap(glm::vec2 position, int fingerId = 0);
    static const std::vector<Touch>& touches();

    // The mouse: an injected position or scroll is seen by the next frame; the position stays
    // until another is injected, the scroll (wheel steps, positive away from the user) is this
    // frame's sum and 0 in frames without one. Buttons 0 to 2 are the keys Mouse0 to Mouse2.
    static void injectMousePosition(glm::vec2 position);
    static void injectMouseScroll(float delta);
    static void injectMouseButton(int button, bool down);
    static glm::vec2 mousePosition();
    static float mouseScrollDelta();
    static bool getMouseButtonDown(int button);
    static bool getMouseButton(int button);
    static bool getMouseButtonUp(int button);

private:
    friend class Engine;
    static void latch();
    static void reset();
};

}  // namespace orn::engine
