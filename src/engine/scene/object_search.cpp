/*
 * Gathers components by class name in two ways: over the engine's whole run of scene objects, or
 * down one hierarchy through the child links of the transforms. Both append shared pointers to a
 * vector made for the caller, so the result is a snapshot that keeps its components in memory.
 */
#include "engine/scene/object_search.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::engine {

namespace {

void collect(const SceneObject& object, std::string_view typeName, bool includeInactive,
             std::vector<std::shared_ptr<Component>>& found) {
    if (!includeInactive && !object.activeInHierarchy()) return;  // its children are inactive too
    for (const auto& component : object.components())
        if (component->isKindOf(typeName)) found.push_back(component);
    const Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i)
        collect(transform.child(i)->sceneObject(), typeName, includeInactive, found);
}

}  // namespace

std::vector<std::shared_ptr<Component>> findObjectsOfType(std::string_view typeName) {
    std::vector<std::shared_ptr<Component>> found;
    Engine::instance().forEachSceneObject([&](SceneObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components())
            if (component->isKindOf(typeName)) found.push_back(component);
    });
    return found;
}

// Runs the whole search and keeps its first hit, so it costs as much as findObjectsOfType.
std::shared_ptr<Component> findObjectOfType(std::string_view typeName) {
    auto found = findObjectsOfType(typeName);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::shared_ptr<Component>> componentsInChildren(const SceneObject& root, std::string_view typeName,
                                                             bool includeInactive) {
    std::vector<std::shared_ptr<Component>> found;
    // With includeInactive, collect does no activity test, so without this check a destroyed root
    // would still be walked.
    if (Object::exists(&root)) collect(root, typeName, includeInactive, found);
    return found;
}

}  // namespace orn::engine
