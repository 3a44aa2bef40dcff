#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace orn::engine {

// What a ray hit.
struct RaycastHit {
    std::shared_ptr<Collider> collider;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

// The engine's physics: the enabled colliders of active scene objects in one simulated world.
// The engine advances it once a frame by the frame time, in steps of fixedDeltaTime; each step
// places the bodies after their transforms, simulates, writes the moving bodies back, and sends
// trigger entries and exits to the behaviours of both scene objects, once per pair, ordered by
// when the colliders were added. Main thread only.
class PhysicsWorld {
public:
    static PhysicsWorld& instance();
    ~PhysicsWorld();

    static constexpr uint32_t everyLayer = 0xffffffffu;

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Refused (logged) unless positive and finite.
    void setFixedDeltaTime(float seconds);
    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);

    // Runs the fixed steps that fit into the time accumulated so far plus seconds.
    void advance(float seconds);
    // One fixed step.
    void stepOnce();

    // The colliders whose shapes overlap the box (centre, half sizes, rotation) and whose
    // scene objects' layers are in layerMask, in the order they were added. Triggers count.
    std::vector<std::shared_ptr<Collider>> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                      const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                                      uint32_t layerMask = everyLayer);
    // The nearest collider in layerMask along the ray within maxDistance.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      uint32_t layerMask = everyLayer);

    // Drops every body, the trigger pairs and the accumulated time; restores the settings.
    void reset();

private:
    friend class Collider;
    struct Impl;

    PhysicsWorld();
    void add(Collider& collider);
    void remove(Collider& collider);
    // Brings the simulated world in line with the scene before a step or a query.
    void sync();
    void writeBack();
    void sendTriggerChanges();

    std::unique_ptr<Impl> impl_;
    float fixedDeltaTime_ = 0.02f;
    glm::vec3 gravity_{0, -9.81f, 0};
    double accumulated_ = 0;
};

}  // namespace orn::engine
