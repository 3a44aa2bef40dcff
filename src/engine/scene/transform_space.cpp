// Moves, turns and conversions between a transform's space and the world.

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"

namespace orn::engine {

namespace {

float wrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which would fall outside
    // the range.
    return d >= 360.0f ? 0.0f : d;
}

// Inverse of rotationFromEuler: for R = Ry Rx Rz, R[2][1] = -sin x.
glm::vec3 eulerOf(const glm::quat& q) {
    // glm indexes matrices as [column][row], so m[2][1] is the y part of the turned z axis.
    glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the value just past 1, where asin gives NaN.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: y and z turn about one axis, keep it in y
        // With z taken as 0, the first column is (cos y, 0, -sin y), which gives y back.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace

glm::quat Transform::rotationFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::eulerAngles() const { return eulerOf(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return eulerOf(localRotation()); }

void Transform::turnAxisOnto(const glm::vec3& localAxis, const glm::vec3& worldAxis) {
    // A zero vector has no direction and cannot be normalized, so the rotation is left alone.
    if (glm::length(worldAxis) == 0.0f) return;
    glm::vec3 from = rotation() * localAxis;
    // The two-vector quaternion is the shortest turn between them; multiplied on the left, it acts
    // in world space after the current rotation.
    setRotation(glm::quat(glm::normalize(from), glm::normalize(worldAxis)) * rotation());
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

void Transform::translate(const glm::vec3& translation, Space relativeTo) {
    // Own axes are turned but not scaled: with a yaw of 90, translating by (0, 0, 2) moves 2 units
    // along world +x whatever the scale.
    setPosition(position() + (relativeTo == Space::World ? translation : transformDirection(translation)));
}

void Transform::translate(const glm::vec3& translation, const Transform* relativeTo) {
    setPosition(position() + (relativeTo ? relativeTo->transformDirection(translation) : translation));
}

void Transform::rotate(const glm::vec3& eulers, Space relativeTo) {
    glm::quat turn = rotationFromEuler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation() * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotate(const glm::vec3& axis, float angle, Space relativeTo) {
    if (glm::length(axis) == 0.0f) return;
    glm::quat turn = glm::angleAxis(glm::radians(angle), glm::normalize(axis));
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation() * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float angle) {
    if (glm::length(axis) == 0.0f) return;
    glm::quat turn = glm::angleAxis(glm::radians(angle), glm::normalize(axis));
    // Turns the offset from the point: at (1, 0, 0), 90 degrees about +y through the origin leads
    // to (0, 0, -1).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
    glm::vec3 direction = worldPosition - position();
    if (glm::length(direction) == 0.0f) return;
    direction = glm::normalize(direction);
    // When looking along worldUp the cross product vanishes and no sideways axis can be formed, so
    // +z stands in as up.
    glm::vec3 up = glm::length(glm::cross(direction, worldUp)) > 1e-6f ? worldUp : glm::vec3(0, 0, 1);
    // The left-handed form maps +z onto the direction, matching forward().
    setRotation(glm::quatLookAtLH(direction, up));
}

glm::vec3 Transform::transformVector(const glm::vec3& vector) const {
    // A w of 0 leaves out the translation while scale still applies, unlike transformDirection().
    // Points use 1 to include it.
    return glm::vec3(localToWorldMatrix() * glm::vec4(vector, 0.0f));
}
glm::vec3 Transform::inverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(vector, 0.0f));
}
glm::vec3 Transform::transformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

void Transform::detachChildren() {
    // A copy, because setParent() removes each child from children_ during the loop.
    std::vector<Transform*> children = children_;
    for (Transform* child : children) child->setParent(nullptr, true);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removed first, so index counts places in the list without this transform: moving A to 1 in
    // [A, B, C] gives [B, A, C]. Indices out of range are clamped to the first or last place.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::setAsLastSibling() {
    // One past the last place: with 3 children, index 3 is clamped to 2 once this one is taken
    // out.
    if (parent_) setSiblingIndex(parent_->childCount());
}

}  // namespace orn::engine
