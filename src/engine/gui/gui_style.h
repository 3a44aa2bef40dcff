#pragma once

#include <glm/vec4.hpp>

namespace orn::engine {

// How a label draws its text: colour (RGBA, 0..1) and font size in pixels (0: the default).
struct GuiStyle {
    glm::vec4 textColor{1, 1, 1, 1};
    float fontSize = 0;
};

}  // namespace orn::engine
