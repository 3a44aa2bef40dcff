#pragma once

#include <glm/vec2.hpp>

#include "engine/key_code.h"

namespace orn::engine {

enum class GuiEventType { Layout, Repaint, KeyDown, MouseDown, MouseUp, Text };

// What the GUI pass is answering: an input event of the frame, or its layout or repaint
// pass. Positions are screen pixels from the top-left corner.
struct GuiEvent {
    GuiEventType type = GuiEventType::Layout;
    KeyCode key = KeyCode::None;    // KeyDown
    glm::vec2 mousePosition{0, 0};  // MouseDown, MouseUp

    bool isKeyDown(KeyCode k) const { return type == GuiEventType::KeyDown && key == k; }
};

}  // namespace orn::engine
