#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace orn::engine {

// An axis-aligned box in its scene object's local space: centre and size. A disabled one is
// not hit. UI widgets keep theirs the size of the widget.
class BoxCollider : public Component {
public:
    std::string_view typeName() const override { return "BoxCollider"; }
    bool isKindOf(std::string_view type) const override {
        return type == "BoxCollider" || type == "Collider" || Component::isKindOf(type);
    }

    glm::vec3 center{0, 0, 0};
    glm::vec3 size{1, 1, 1};
    bool enabled = true;
    bool isTrigger = false;

    // Whether a point given in the collider's local space lies inside the box in x and y (the
    // face a UI camera looks at).
    bool containsLocalXY(const glm::vec3& point) const;
};

}  // namespace orn::engine
