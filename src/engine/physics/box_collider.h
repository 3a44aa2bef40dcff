#pragma once

#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/physics/collider.h"

namespace orn::engine {

// A box in its scene object's local space: centre and size. A disabled one is not hit. UI
// widgets keep theirs the size of the widget.
class BoxCollider : public Collider {
public:
    std::string_view typeName() const override { return "BoxCollider"; }
    bool isKindOf(std::string_view type) const override { return type == "BoxCollider" || Collider::isKindOf(type); }
    std::shared_ptr<Object> copy() const override;

    glm::vec3 center{0, 0, 0};
    glm::vec3 size{1, 1, 1};

    // Whether a point given in the collider's local space lies inside the box in x and y (the
    // face a UI camera looks at).
    bool containsLocalXY(const glm::vec3& point) const;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    glm::vec4 shapeSize() const override { return glm::vec4(size, 0); }
};

}  // namespace orn::engine
