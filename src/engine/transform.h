#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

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

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& position) { localPosition_ = position; }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation) { localRotation_ = glm::normalize(rotation); }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& scale) { localScale_ = scale; }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

protected:
    bool mayDestroy() const override;
    void tearDown() override;

private:
    bool isSelfOrAncestorOf(const Transform* other) const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // live transforms only: destruction unlinks
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace orn::engine
