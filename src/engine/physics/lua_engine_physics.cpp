// Lua glue of the engine's physics; no logic here.

#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

#include "engine/lua_engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "lua/class_builder.h"
#include "lua/static_class_builder.h"
#include "lua/vector_stack.h"

namespace orn::engine::glue {

namespace {

// Layer masks come from scripts as numbers; -1 (every layer) and values above 2^31 both fit.
uint32_t maskOf(std::optional<double> mask) {
    // Going through int64_t matters: converting a negative double straight to an unsigned type is
    // undefined, while -1 as int64_t narrows to 0xFFFFFFFF. An omitted mask means every layer.
    return mask ? static_cast<uint32_t>(static_cast<int64_t>(*mask)) : PhysicsWorld::everyLayer;
}

}  // namespace

// Binds the physics classes to Lua under Engine. Fields are bound to the C++ members themselves,
// with no call into the physics world; PhysicsWorld::sync() reads the members again before the
// next step or query.
void registerPhysics(lua_State* L) {
    // The two bounds properties are given getters only, and each read runs worldBounds() anew,
    // building a shape; a script wanting both pays twice.
    lua::ClassBuilder<Collider>(L, "Engine", "Collider")
        .base<Component>()
        .field("enabled", &Collider::enabled)
        .field("isTrigger", &Collider::isTrigger)
        .property("boundsCenter", [](const Collider& c) { return c.worldBounds().center; })
        .property("boundsExtents", [](const Collider& c) { return c.worldBounds().extents; });
    lua::ClassBuilder<BoxCollider>(L, "Engine", "BoxCollider")
        .base<Collider>()
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
    lua::ClassBuilder<SphereCollider>(L, "Engine", "SphereCollider")
        .base<Collider>()
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
    lua::ClassBuilder<CapsuleCollider>(L, "Engine", "CapsuleCollider")
        .base<Collider>()
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    // Scripts see this class as Rigidbody, with a small b. For a dynamic body velocity runs both
    // ways: a script's value is applied at the next sync, and a step writes the simulated one
    // back.
    lua::ClassBuilder<RigidBody>(L, "Engine", "Rigidbody")
        .base<Component>()
        .field("mass", &RigidBody::mass)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("constraints", &RigidBody::constraints)
        .field("velocity", &RigidBody::velocity);
    // Setters go through PhysicsWorld, so a fixed step that is zero, negative or not finite is
    // logged and leaves the old one in force.
    lua::StaticClassBuilder(L, "Engine", "Physics")
        .staticProperty(
            "gravity", [] { return PhysicsWorld::instance().gravity(); },
            [](glm::vec3 g) { PhysicsWorld::instance().setGravity(g); })
        .staticProperty(
            "fixedDeltaTime", [] { return PhysicsWorld::instance().fixedDeltaTime(); },
            [](float s) { PhysicsWorld::instance().setFixedDeltaTime(s); })
        .staticMethod(
            "OverlapBox",
            [](glm::vec3 center, glm::vec3 halfExtents, std::optional<glm::quat> rotation, std::optional<double> mask) {
                // glm::quat takes w first, so 1, 0, 0, 0 is no rotation.
                return PhysicsWorld::instance().overlapBox(center, halfExtents,
                                                           rotation.value_or(glm::quat(1, 0, 0, 0)), maskOf(mask));
            })
        // Returns the collider hit (nil for none), the point and the distance.
        .staticMethod("Raycast", [](glm::vec3 origin, glm::vec3 direction, std::optional<float> maxDistance,
                                    std::optional<double> mask) {
            auto hit = PhysicsWorld::instance().raycast(
                origin, direction, maxDistance.value_or(std::numeric_limits<float>::infinity()), maskOf(mask));
            // Both branches must have one tuple type, so point and distance are wrapped as
            // optionals and a miss hands back three empty values.
            return hit ? std::make_tuple(hit->collider, std::optional(hit->point), std::optional(hit->distance))
                       : std::make_tuple(std::shared_ptr<Collider>(), std::optional<glm::vec3>(),
                                         std::optional<float>());
        });
}

}  // namespace orn::engine::glue
