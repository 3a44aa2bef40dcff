/*
 * Clones a scene object with its hierarchy, a component by way of its scene object, or another
 * object through its own copy(). Both instantiate() overloads go to cloneOf(), which picks the
 * case and, for hierarchies, lets the recursive copyTree() do the building. copyTree() works in
 * local space, and cloneOf() then gives the new root its name and world placement.
 */
#include "engine/scene/instantiate.h"

#include <optional>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::engine {

namespace {

struct Placement {
    glm::vec3 position;
    glm::quat rotation;
};

// Copies original under parent (a root when null). The copy stays inactive while its
// components and children are added, so nothing is enabled half-built. `wanted` is a
// component of the original whose copy goes to `counterpart`.
std::shared_ptr<SceneObject> copyTree(const SceneObject& original, Transform* parent, const Component* wanted,
                                      std::shared_ptr<Component>& counterpart) {
    auto copy = SceneObject::create(original.name());
    copy->setActive(false);
    Transform& to = copy->transform();
    const Transform& from = original.transform();
    // Parented before the local values are set, so those values are relative to the new parent.
    if (parent) to.setParent(parent, false);
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    copy->setLayer(original.layer());
    copy->setTag(original.tag());
    copy->setStatic(original.isStatic());
    copy->setHideFlags(original.hideFlags());
    to.setHideFlags(from.hideFlags());
    for (const auto& component : original.components()) {
        // The copy already has a transform from SceneObject::create(), and its values were set
        // above, so the original's is not added again. It can still be the component the caller
        // asked for.
        if (component.get() == &from) {
            if (component.get() == wanted) counterpart = copy->transformPtr();
            continue;
        }
        auto added = copy->addCopyOf(*component);
        if (!added) {
            Log::warning(fmt::format("Cloning '{}' leaves out its {}: it cannot be copied", original.name(),
                                     component->typeName()));
            continue;
        }
        // The enabled flag is set while the copy is inactive, so a disabled behaviour is not told
        // it was enabled first.
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
            std::static_pointer_cast<Behaviour>(added)->setEnabled(behaviour->enabled());
        if (component.get() == wanted) counterpart = added;
    }
    for (int i = 0; i < from.childCount(); ++i) copyTree(from.child(i)->sceneObject(), &to, wanted, counterpart);
    // Takes the original's own flag, not its state in the hierarchy. A nested copy still sits
    // under an inactive parent here, so behaviours wake when the root's flag is restored, after
    // the whole tree exists.
    copy->setActive(original.activeSelf());
    return copy;
}

std::shared_ptr<Object> cloneOf(const std::shared_ptr<Object>& original, std::optional<Placement> placement) {
    if (!Object::exists(original)) return nullptr;
    auto* component = dynamic_cast<const Component*>(original.get());
    auto* sceneObject = component ? component->sceneObjectPtr().get() : dynamic_cast<SceneObject*>(original.get());
    // Neither a scene object nor a component that still has one: the object is copied alone, and a
    // given placement has no effect.
    if (!sceneObject) {
        auto copy = original->adoptedCopy();
        if (!copy) {
            Log::error(fmt::format("Cannot clone '{}': its class cannot be copied", original->name()));
            return nullptr;
        }
        copy->setName(original->name() + std::string(kCloneSuffix));
        return copy;
    }
    std::shared_ptr<Component> counterpart;
    auto clone = copyTree(*sceneObject, nullptr, component, counterpart);
    clone->setName(sceneObject->name() + std::string(kCloneSuffix));
    const Transform& from = sceneObject->transform();
    // The root so far has the original's local placement. With an original at local (1,0,0) under
    // an unrotated, unscaled parent at (10,0,0), the clone moves from (1,0,0) to (11,0,0).
    clone->transform().setPosition(placement ? placement->position : from.position());
    clone->transform().setRotation(placement ? placement->rotation : from.rotation());
    // Null when the requested component was among those left out.
    if (component) return counterpart;
    return clone;
}

}  // namespace

std::shared_ptr<Object> instantiate(const std::shared_ptr<Object>& original) { return cloneOf(original, std::nullopt); }

std::shared_ptr<Object> instantiate(const std::shared_ptr<Object>& original, const glm::vec3& position,
                                    const glm::quat& rotation) {
    return cloneOf(original, Placement{position, rotation});
}

}  // namespace orn::engine
