#include "engine/render/frustum.h"

namespace orn::engine {

Frustum::Frustum(const glm::mat4& worldToClip) {
    // A clip-space point is inside when -w <= x, y, z <= w: each bound is a row sum.
    glm::mat4 rows = glm::transpose(worldToClip);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = rows[3] + rows[axis];
        planes_[axis * 2 + 1] = rows[3] - rows[axis];
    }
}

bool Frustum::intersects(const Bounds& box) const {
    for (const glm::vec4& plane : planes_) {
        glm::vec3 normal(plane);
        // The box's distance along the normal at its most inward corner.
        float reach = glm::dot(glm::abs(normal), box.extents);
        if (glm::dot(normal, box.center) + plane.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace orn::engine
