#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace orn::engine {

// Freezing flags of a rigid body, combined as a bit set.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};

// Makes the colliders of its scene object move under the physics world's simulation: the
// world writes the simulated placement back to the transform at each fixed step. A
// kinematic body follows its transform instead and only pushes others.
class RigidBody : public Component {
public:
    std::string_view typeName() const override { return "Rigidbody"; }
    std::shared_ptr<Object> copy() const override;

    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = FreezeNone;
    // World velocity; the physics world reads a changed value before the next step and
    // writes the simulated one after it.
    glm::vec3 velocity{0, 0, 0};
};

}  // namespace orn::engine
