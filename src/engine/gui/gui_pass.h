#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/gui/gui_record.h"

namespace orn::engine {

// Runs the immediate-mode GUI once a frame, after the routines: for each input event of the
// frame (keys that went down, injected mouse presses and releases, injected text) one pass
// with that event current, then the layout pass and the repaint pass, each over every
// started, active and enabled GuiBehaviour in creation order. Each pass is one frame of the
// GUI library, so a press in one pass and a release in a later one make a click. What a
// behaviour's onGUI() throws is logged as an error naming it, and the other behaviours go on.
// In editor mode the gizmo pass follows. Main thread only.
class GuiPass {
public:
    // A press and a release at a screen position (pixels from the top-left corner), in the
    // next frame's GUI pass.
    static void injectClick(glm::vec2 screenPosition);
    // UTF-8 text typed into the focused text field in the next frame's GUI pass.
    static void injectText(std::string utf8);

    // What the last frame's repaint pass drew and which buttons its passes pressed.
    static const GuiFrameRecord& lastFrame();

private:
    friend class Engine;
    friend class Gui;
    friend class GuiBehaviour;
    static void run();
    static void runGizmos();
    static void reset();
};

}  // namespace orn::engine
