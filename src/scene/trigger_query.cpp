/*
 * Turns a box's world bounds and a layer number into a physics overlap query.
 */
#include "scene/trigger_query.h"

#include "engine/physics/physics_world.h"

namespace orn::scene {

std::vector<std::shared_ptr<engine::Collider>> collidersInBoundsOf(const engine::BoxCollider& box, int layer) {
    const auto bounds = box.worldBounds();
    // Layer 33 gives 33 & 31 = 1, hence mask 2.
    const uint32_t mask = 1u << (static_cast<uint32_t>(layer) & 31u);
    return engine::PhysicsWorld::instance().overlapBox(bounds.center, bounds.extents, glm::quat(1, 0, 0, 0), mask);
}

}  // namespace orn::scene
