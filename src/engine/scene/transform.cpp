/*
 * Links transforms into trees and works out world values by walking up the parent pointers. No
 * world value is cached, so a parent's move shows in its descendants at their next read. World
 * setters convert to local values through the parent and then stamp the shared change clock, which
 * hasChanged() compares along the chain. setParent() and tearDown() keep parent_ and the parent's
 * children_ in step.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/scene/scene_object.h"

namespace orn::engine {

namespace {

// Starts level with a new transform's changedAt_ of 1, which is above its clearedAt_ of 0, so a
// new transform counts as changed.
uint64_t changeClock = 1;  // main thread only, like every transform

int countWithDescendants(const Transform& t) {
    int count = 1;
    for (int i = 0; i < t.childCount(); ++i) count += countWithDescendants(*t.child(i));
    return count;
}

}  // namespace

Transform* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // Catches an empty path as well as "a//b" and "a/", whose last slash leaves nothing behind
        // it.
        if (segment.empty()) return nullptr;
        auto found = std::ranges::find_if(at->children_, [&](Transform* c) { return c->name() == segment; });
        if (found == at->children_.end()) return nullptr;
        at = *found;
        if (slash == std::string_view::npos) return const_cast<Transform*>(at);
        path.remove_prefix(slash + 1);
    }
}

Transform& Transform::root() {
    Transform* at = this;
    while (at->parent_) at = at->parent_;
    return *at;
}

int Transform::hierarchyCount() const { return countWithDescendants(root()); }

// The stored value can fall behind as transforms are added, so the larger of it and the live count
// is given.
int Transform::hierarchyCapacity() const { return std::max(root().hierarchyCapacity_, hierarchyCount()); }

void Transform::setHierarchyCapacity(int capacity) {
    const int count = hierarchyCount();
    if (capacity < count)
        throw std::invalid_argument(fmt::format(
            "a hierarchy capacity of {} is below the {} transforms of '{}'s hierarchy", capacity, count, name()));
    root().hierarchyCapacity_ = capacity;
}

void Transform::markChanged() { changedAt_ = ++changeClock; }

bool Transform::hasChanged() const {
    for (const Transform* at = this; at; at = at->parent_)
        if (at->changedAt_ > clearedAt_) return true;
    return false;
}

// Setting uses 0, which is below any stamp. Clearing at clock 7 stores 7; if the parent then
// moves, it is stamped 8, and 8 > 7 makes this transform report a change without being touched
// itself.
void Transform::setHasChanged(bool changed) { clearedAt_ = changed ? 0 : changeClock; }

bool Transform::isSelfOrAncestorOf(const Transform* other) const {
    for (; other; other = other->parent_)
        if (other == this) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (!exists(this) || beingDestroyed() || (parent && (!exists(parent) || parent->beingDestroyed()))) {
        Log::error(fmt::format("setParent of '{}' refused: a destroyed transform", name()));
        return;
    }
    // A null parent passes this test, as the walk up from null ends at once.
    if (isSelfOrAncestorOf(parent)) {
        Log::error(
            fmt::format("setParent of '{}' under '{}' refused: it would be its own ancestor", name(), parent->name()));
        return;
    }
    // World values must be read before the links change, since they are computed through the old
    // parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    markChanged();
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Scale is divided out per axis: world scale 6 under a parent scale of 2 gives local 3. An
        // axis where the parent's scale is 0 cannot be divided and keeps its local scale.
        for (int axis = 0; axis < 3; ++axis)
            if (parentScale[axis] != 0.0f) localScale_[axis] = worldScale[axis] / parentScale[axis];
    }
    // Comes last, when the links and local values are already those under the new parent.
    sceneObject().refreshActivationTree();
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(const glm::vec3& position) {
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(position, 1.0f)) : position;
    markChanged();
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(const glm::quat& rotation) {
    const glm::quat world = glm::normalize(rotation);
    // Inverse of the composition in rotation(): world = parent * local, so local = inverse(parent)
    // * world. Normalizing keeps rounding errors from building up over repeated turns.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
    markChanged();
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::mat4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, rotation, translation. With scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands on (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

bool Transform::mayDestroy() const {
    const auto owner = sceneObjectPtr();
    // Destruction is let through once the owner is gone or is itself being destroyed.
    if (owner && !owner->destroyed() && !owner->beingDestroyed()) {
        Log::error(fmt::format("The Transform of '{}' cannot be destroyed alone: destroy its scene object", name()));
        return false;
    }
    return true;
}

void Transform::tearDown() {
    // Its scene object destroyed the children before; one whose own destruction is
    // still running further up the stack is let go here so it never points back.
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
    // Remaining children become roots, so none keeps a pointer to this transform.
    for (Transform* child : children_) child->parent_ = nullptr;
    children_.clear();
    Component::tearDown();
}

}  // namespace orn::engine
