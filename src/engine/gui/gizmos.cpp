/*
 * Collects the lines of one gizmo pass in a single shared list, each line taking the color current
 * when it is drawn.
 */
#include "engine/gui/gizmos.h"

namespace orn::engine {

namespace {
std::vector<GizmoLine> passLines;
}

glm::vec4 Gizmos::color{1, 1, 1, 1};

void Gizmos::drawLine(const glm::vec3& from, const glm::vec3& to) { passLines.push_back({from, to, color}); }

const std::vector<GizmoLine>& Gizmos::lines() { return passLines; }

void Gizmos::beginPass() {
    passLines.clear();
    color = {1, 1, 1, 1};
}

void Gizmos::reset() { beginPass(); }

}  // namespace orn::engine
