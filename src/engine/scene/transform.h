#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace orn::engine {

// Position, rotation and scale of a scene object, relative to its parent's transform.
// Every scene object has exactly one, made with it and destroyed with it (it cannot be
// destroyed alone). World values compose through the parent chain; lossyScale() is
// exact only while no ancestor combines rotation with non-uniform scale.
class Transform : public Component {
public:
    std::string_view typeName() const override { return "Transform"; }

    Transform* parent() const { return parent_; }
    // nullptr makes it a root. With worldPositionStays the world position, rotation and
    // scale are kept (the local values change); otherwise the local values are kept.
    // Refused (logged) when it would put the transform under itself or a descendant,
    // or when either side is destroyed.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Transform* child(int index) const;
    // The descendant at a "child/grandchild" path of names (first match at each step);
    // nullptr when absent or when the path has an empty segment.
    Transform* find(std::string_view path) const;
    Transform& root();
    const Transform& root() const { return const_cast<Transform*>(this)->root(); }

    // The transforms of this one's root hierarchy, the root included.
    int hierarchyCount() const;
    // Room reserved for the root hierarchy: at least hierarchyCount(), growing with it.
    int hierarchyCapacity() const;
    // Throws std::invalid_argument below hierarchyCount().
    void setHierarchyCapacity(int capacity);

    // Set by every change of this transform or of an ancestor (position, rotation, scale,
    // parent) and by creation; only a script clears it.
    bool hasChanged() const;
    void setHasChanged(bool changed);

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        markChanged();
    }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation) {
        localRotation_ = glm::normalize(rotation);
        markChanged();
    }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        markChanged();
    }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    // The space a move or turn is given in (transform_space.cpp).
    enum class Space { World = 0, Self = 1 };

    // Degrees, applied z, then x, then y; read back in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees) { setRotation(rotationFromEuler(degrees)); }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(rotationFromEuler(degrees)); }
    static glm::quat rotationFromEuler(const glm::vec3& degrees);
    // The world axes of the transform (+x, +y, +z); setting one turns the transform the
    // shortest way onto it.
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    void setRight(const glm::vec3& axis) { turnAxisOnto(glm::vec3(1, 0, 0), axis); }
    void setUp(const glm::vec3& axis) { turnAxisOnto(glm::vec3(0, 1, 0), axis); }
    void setForward(const glm::vec3& axis) { turnAxisOnto(glm::vec3(0, 0, 1), axis); }
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    void translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    // In relativeTo's axes; in world axes when it is null.
    void translate(const glm::vec3& translation, const Transform* relativeTo);
    void rotate(const glm::vec3& eulers, Space relativeTo = Space::Self);
    void rotate(const glm::vec3& axis, float angle, Space relativeTo = Space::Self);
    // Turns the world position and rotation by angle degrees about axis through point.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float angle);
    // Points forward at worldPosition with up as close to worldUp as it can be; a target
    // on the transform's own position changes nothing.
    void lookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::vec3 transformDirection(const glm::vec3& direction) const { return rotation() * direction; }
    glm::vec3 inverseTransformDirection(const glm::vec3& direction) const {
        return glm::inverse(rotation()) * direction;
    }
    glm::vec3 transformVector(const glm::vec3& vector) const;
    glm::vec3 inverseTransformVector(const glm::vec3& vector) const;
    glm::vec3 transformPoint(const glm::vec3& point) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& point) const;

    // Whether this is parent or below it.
    bool isChildOf(const Transform& parent) const { return parent.isSelfOrAncestorOf(this); }
    // Makes every child a root, keeping its world values.
    void detachChildren();
    // Place among the parent's children (0 for a root, whose order is not kept).
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

protected:
    bool mayDestroy() const override;
    void tearDown() override;

private:
    void turnAxisOnto(const glm::vec3& localAxis, const glm::vec3& worldAxis);
    bool isSelfOrAncestorOf(const Transform* other) const;
    void markChanged();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // live transforms only: destruction unlinks
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // Stamps of one engine-wide change clock: a change of this transform, the last time a
    // script cleared hasChanged; an ancestor's change after the clearing counts too.
    uint64_t changedAt_ = 1;
    uint64_t clearedAt_ = 0;
    int hierarchyCapacity_ = 0;  // kept on the root
};

}  // namespace orn::engine
