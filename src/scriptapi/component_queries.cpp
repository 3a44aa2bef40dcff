/*
 * Finds components by type name on a scene object, among its descendants or up its chain of
 * parents. The searches below the object are handed to the engine, while the upward ones walk the
 * transforms from the object itself to the root and read the components at each step.
 */
#include "scriptapi/component_queries.h"

#include "engine/scene/object_search.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::scriptapi {

ComponentPtr ComponentQueries::GetComponent(const engine::SceneObject& o, const std::string& type) {
    return o.getComponent(type);
}

ComponentList ComponentQueries::GetComponents(const engine::SceneObject& o, const std::string& type) {
    ComponentList out;
    for (const auto& c : o.components())
        if (c->isKindOf(type)) out.push_back(c);
    // Keeps the order of the object's component list; no match gives an empty list.
    return out;
}

ComponentPtr ComponentQueries::GetComponentInChildren(const engine::SceneObject& o, const std::string& type,
                                                      bool includeInactive) {
    // Gathers the whole list to return its front, so the result agrees with the first entry of
    // GetComponentsInChildren.
    auto all = engine::componentsInChildren(o, type, includeInactive);
    return all.empty() ? nullptr : all.front();
}

ComponentList ComponentQueries::GetComponentsInChildren(const engine::SceneObject& o, const std::string& type,
                                                        bool includeInactive) {
    return engine::componentsInChildren(o, type, includeInactive);
}

// Inactive objects are passed over, the starting one included, and there is no flag to change
// that. The nearest active object with a match ends the walk.
ComponentPtr ComponentQueries::GetComponentInParent(const engine::SceneObject& o, const std::string& type) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (t->sceneObject().activeInHierarchy())
            if (auto c = t->sceneObject().getComponent(type)) return c;
    return nullptr;
}

ComponentList ComponentQueries::GetComponentsInParent(const engine::SceneObject& o, const std::string& type,
                                                      bool includeInactive) {
    ComponentList out;
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
        // Skips just this object's components; the loop still steps on to its parent.
        if (!includeInactive && !t->sceneObject().activeInHierarchy()) continue;
        for (auto& c : GetComponents(t->sceneObject(), type)) out.push_back(c);
    }
    return out;
}

}  // namespace orn::scriptapi
