#include "engine/physics/box_collider.h"

#include <cmath>

namespace orn::engine {

bool BoxCollider::containsLocalXY(const glm::vec3& point) const {
    return std::abs(point.x - center.x) <= size.x / 2 && std::abs(point.y - center.y) <= size.y / 2;
}

}  // namespace orn::engine
