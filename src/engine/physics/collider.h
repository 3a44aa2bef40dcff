#pragma once

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/member_copy.h"

class btCollisionShape;

namespace orn::engine {

// A collision shape on a scene object, in the object's local space; it follows the object's
// transform. The physics world picks it up while it is enabled and its object is active. A
// trigger is passed through and reports what enters and leaves it instead.
class Collider : public Component {
public:
    std::string_view typeName() const override { return "Collider"; }
    bool isKindOf(std::string_view type) const override { return type == "Collider" || Component::isKindOf(type); }

    bool enabled = true;
    bool isTrigger = false;

    // The shape for the object's world scale, or null for a shape that cannot be built
    // (a negative or zero size).
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    // Local offset of the shape from the object's origin.
    virtual glm::vec3 shapeCenter() const = 0;
    // The numbers the shape is made from: a change rebuilds the simulated body.
    virtual glm::vec4 shapeSize() const = 0;

    // Axis-aligned world bounds as the physics world sees the shape now (zero-sized at the
    // object's position when the shape cannot be built).
    struct Bounds {
        glm::vec3 center;
        glm::vec3 extents;  // half sizes
    };
    Bounds worldBounds() const;

protected:
    // A new collider of the same class with the common settings and the given members copied.
    template <class T, class... Members>
    static std::shared_ptr<Object> copyWith(const T& from, Members T::*... members) {
        auto made = copyOfMembers(from, members...);
        made->enabled = from.enabled;
        made->isTrigger = from.isTrigger;
        return made;
    }
    void attached() override;
    void tearDown() override;
};

}  // namespace orn::engine
