/*
 * Turns a sphere's or capsule's settings and the object's scale into a Bullet shape. Scales are
 * taken as absolute values, so a mirrored object keeps positive sizes.
 */
#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"

namespace orn::engine {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const float r = radius * std::max({s.x, s.y, s.z});
    // Written as a negation so that a NaN radius gives no shape either.
    if (!(r > 0)) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    if (direction < 0 || direction > 2) return nullptr;
    const glm::vec3 s = glm::abs(scale);
    const float along = s[direction];
    const float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    const float r = radius * across;
    // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 at scale 1 give a
    // cylinder of 1.
    const float cylinder = std::max(height * along - 2 * r, 0.0f);
    if (!(r > 0)) return nullptr;
    switch (direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace orn::engine
