/*
 * Builds scene objects, keeps their component lists and walks their hierarchy for activity, lookup
 * by path and teardown. Components join an object through attach, which sets their owner before
 * calling their attached hook. The tree itself lives in the transforms, so a walk goes from an
 * object to its transform, on to a parent or child transform, and back to that one's object. Walks
 * that notify or destroy components run over copies of the lists, because those calls may change
 * them.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/component_types.h"
#include "engine/scene/transform.h"

namespace orn::engine {

std::shared_ptr<SceneObject> SceneObject::create(std::string name) {
    std::shared_ptr<SceneObject> object(new SceneObject(std::move(name)));
    adopt(object);
    Engine::instance().sceneObjects_.add(object);
    auto transform = std::make_shared<Transform>();
    // Attaching the Transform first puts it at the head of components_; until then transform_ is
    // null and transform() must not be called.
    object->attach(transform);
    return object;
}

bool SceneObject::activeInHierarchy() const {
    if (!exists(this)) return false;
    for (const Transform* at = transform_.get(); at; at = at->parent())
        if (!at->sceneObject().activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    // An unchanged flag ends here, so behaviours are refreshed only on a real change.
    if (activeSelf_ == active || !exists(this)) return;
    activeSelf_ = active;
    refreshActivationTree();
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error(fmt::format("Layer {} of '{}' refused: layers are 0..31", layer, name()));
        return;
    }
    layer_ = layer;
}

void SceneObject::dontDestroyOnLoad() { transform_->root().sceneObject().survivesSceneChange_ = true; }

bool SceneObject::survivesSceneChange() const { return transform_->root().sceneObject().survivesSceneChange_; }

std::shared_ptr<Component> SceneObject::getComponent(std::string_view typeName) const {
    auto found = std::ranges::find_if(components_, [&](const auto& c) { return c->isKindOf(typeName); });
    return found == components_.end() ? nullptr : *found;
}

std::shared_ptr<Component> SceneObject::addComponent(std::string_view typeName) {
    auto component = ComponentTypes::make(typeName);
    if (!component) {
        Log::error(fmt::format("Cannot add a component to '{}': no component class is named '{}'", name(), typeName));
        return nullptr;
    }
    return attach(component) ? component : nullptr;
}

std::shared_ptr<Component> SceneObject::addCopyOf(const Component& original) {
    auto component = std::dynamic_pointer_cast<Component>(original.copy());
    if (!component) return nullptr;
    // Set before attach, so the flags are in place when the attached hook runs.
    component->setHideFlags(original.hideFlags());
    return attach(component) ? component : nullptr;
}

// For "/Root/A/B" the leading slash is dropped, first is "Root", and "A/B" is looked up from that
// root's transform. A plain name matches at any depth, while a path starts only at objects without
// a parent. If one root lacks the path or its target is inactive, later roots of the same name are
// still tried.
std::shared_ptr<SceneObject> SceneObject::find(std::string_view nameOrPath) {
    if (nameOrPath.starts_with('/')) nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    std::shared_ptr<SceneObject> result;
    Engine::instance().sceneObjects_.forEachLive([&](SceneObject& candidate) {
        // The walk has no early stop, so once there is a result the remaining candidates are
        // passed over.
        if (result || candidate.name() != first || !candidate.activeInHierarchy()) return;
        if (slash == std::string_view::npos) {
            result = candidate.sharedAs<SceneObject>();
        } else if (!candidate.transform_->parent()) {
            Transform* reached = candidate.transform_->find(nameOrPath.substr(slash + 1));
            if (reached && reached->sceneObject().activeInHierarchy()) result = reached->sceneObjectPtr();
        }
    });
    return result;
}

bool SceneObject::attach(const std::shared_ptr<Component>& component) {
    // Refusing during destruction matters because tearDown walks a copy of the list and would miss
    // a component added meanwhile.
    if (!exists(this) || beingDestroyed()) {
        Log::error(fmt::format("Cannot add a {} to '{}': the object is destroyed", component->typeName(), name()));
        return false;
    }
    auto transform = std::dynamic_pointer_cast<Transform>(component);
    if (transform && transform_) {
        Log::error(fmt::format("Cannot add a second Transform to '{}'", name()));
        return false;
    }
    if (transform) transform_ = transform;
    // Owner, list entry and adopt all come before attached(), so the hook finds the component in
    // place on its object.
    component->owner_ = sharedAs<SceneObject>();
    component->ownerAddress_ = this;
    components_.push_back(component);
    adopt(component);
    component->attached();
    return true;
}

void SceneObject::detach(Component& component) {
    // The transform stays listed: a destroyed object still answers transform().
    if (&component == transform_.get()) return;
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

std::vector<std::shared_ptr<SceneObject>> SceneObject::childObjects() const {
    std::vector<std::shared_ptr<SceneObject>> children;
    for (int i = 0; i < transform_->childCount(); ++i) children.push_back(transform_->child(i)->sceneObjectPtr());
    return children;
}

void SceneObject::refreshActivationTree() {
    const auto components = components_;  // notifications may add or remove components
    for (const auto& component : components)
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviour->refreshActivation();
    // The copied list holds owning pointers, so a child destroyed by an earlier notification can
    // still be tested and is skipped.
    for (const auto& child : childObjects())
        if (exists(child)) child->refreshActivationTree();
}

void SceneObject::tearDown() {
    const auto components = components_;
    // Newest first, leaving out the Transform: the children are reached through it, so it has to
    // go last.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (*it != transform_) destroyImmediate(*it);
    // No new child can arrive meanwhile: setParent refuses a parent being destroyed.
    for (const auto& child : childObjects()) destroyImmediate(child);
    destroyImmediate(transform_);
}

}  // namespace orn::engine
