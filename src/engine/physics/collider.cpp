/*
 * Registers colliders with the physics world from attachment to teardown, and measures bounds from
 * a freshly built shape.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

namespace orn::engine {

Collider::Bounds Collider::worldBounds() const {
    const Transform& placement = transform();
    const glm::vec3 scale = placement.lossyScale();
    const glm::quat rotation = placement.rotation();
    // Scaled in local axes first, then rotated, as PhysicsWorld::sync() does.
    const glm::vec3 origin = placement.position() + rotation * (shapeCenter() * scale);
    auto shape = makeShape(scale);
    if (!shape) return {origin, glm::vec3(0)};
    btTransform where(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                      btVector3(origin.x, origin.y, origin.z));
    btVector3 low, high;
    shape->getAabb(where, low, high);
    const btVector3 middle = (low + high) / 2, half = (high - low) / 2;
    return {{middle.x(), middle.y(), middle.z()}, {half.x(), half.y(), half.z()}};
}

void Collider::attached() {
    Component::attached();
    PhysicsWorld::instance().add(*this);
}

void Collider::tearDown() {
    // The world keeps a plain pointer to the collider, so it must let go before the component is
    // torn down.
    PhysicsWorld::instance().remove(*this);
    Component::tearDown();
}

}  // namespace orn::engine
