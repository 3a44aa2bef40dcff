#pragma once

#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/physics/collider.h"

namespace orn::engine {

// A sphere in its scene object's local space; the largest axis of the object's scale scales
// the radius.
class SphereCollider : public Collider {
public:
    std::string_view typeName() const override { return "SphereCollider"; }
    bool isKindOf(std::string_view type) const override { return type == "SphereCollider" || Collider::isKindOf(type); }
    std::shared_ptr<Object> copy() const override {
        return copyWith(*this, &SphereCollider::center, &SphereCollider::radius);
    }

    glm::vec3 center{0, 0, 0};
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    glm::vec4 shapeSize() const override { return glm::vec4(radius, 0, 0, 0); }
};

}  // namespace orn::engine
