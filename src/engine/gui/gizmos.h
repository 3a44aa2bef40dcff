#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace orn::engine {

struct GizmoLine {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec4 color;
};

// Lines drawn by onDrawGizmos() in the gizmo pass, which runs each frame in editor mode
// only; the record holds the last pass's lines. Main thread only.
class Gizmos {
public:
    static glm::vec4 color;  // for the next lines; white at the start of every pass
    static void drawLine(const glm::vec3& from, const glm::vec3& to);

    static const std::vector<GizmoLine>& lines();

private:
    friend class GuiPass;
    static void beginPass();
    static void reset();
};

}  // namespace orn::engine
