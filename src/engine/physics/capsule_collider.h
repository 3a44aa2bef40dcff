#pragma once

#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/physics/collider.h"

namespace orn::engine {

// A capsule in its scene object's local space: `height` end to end (at least twice the
// radius), along the local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    std::string_view typeName() const override { return "CapsuleCollider"; }
    bool isKindOf(std::string_view type) const override {
        return type == "CapsuleCollider" || Collider::isKindOf(type);
    }
    std::shared_ptr<Object> copy() const override {
        return copyWith(*this, &CapsuleCollider::center, &CapsuleCollider::radius, &CapsuleCollider::height,
                        &CapsuleCollider::direction);
    }

    glm::vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    glm::vec4 shapeSize() const override { return glm::vec4(radius, height, float(direction), 0); }
};

}  // namespace orn::engine
