/*
 * Supplies the box's flat hit test, its copy and its Bullet shape.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

namespace orn::engine {

bool BoxCollider::containsLocalXY(const glm::vec3& point) const {
    return std::abs(point.x - center.x) <= size.x / 2 && std::abs(point.y - center.y) <= size.y / 2;
}

std::shared_ptr<Object> BoxCollider::copy() const { return copyWith(*this, &BoxCollider::center, &BoxCollider::size); }

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    // Absolute values let a mirrored scale still make a box: size 2 at scale -3 gives a half
    // extent of 3.
    const glm::vec3 half = glm::abs(size * scale) / 2.0f;
    // The negated test refuses not-a-number along with zero.
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) return nullptr;
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

}  // namespace orn::engine
