/*
 * Runs a timed queue of weak object pointers: onEnable() fills it and hides the objects, update()
 * shows and drops the front one whenever more than Interval has passed, and onDisable() shows the
 * rest.
 */
#include "scene/children_active.h"

#include "engine/scene/object_search.h"
#include "engine/scene/scene_object.h"
#include "engine/time.h"

namespace orn::scene {

void ChildrenActive::onEnable() {
    childrenList.clear();
    // Its own object's renderer stays: hiding that would disable this component at once.
    for (const auto& renderer : engine::componentsInChildren(sceneObject(), "MeshRenderer", false)) {
        auto object = renderer->sceneObjectPtr();
        if (object.get() == &sceneObject()) continue;
        object->setActive(false);
        childrenList.push_back(object);
    }
    timer = engine::Time::time();
}

void ChildrenActive::update() {
    const double now = engine::Time::time();
    if (now - timer <= Interval || childrenList.empty()) return;
    // An object that no longer exists still uses up its turn.
    if (auto next = childrenList.front().lock()) next->setActive(true);
    childrenList.erase(childrenList.begin());
    timer = now;
}

void ChildrenActive::onDisable() {
    // The list is emptied before any activation, so code run by setActive() finds no pending
    // entries.
    const auto left = std::move(childrenList);
    childrenList.clear();
    for (const auto& weak : left)
        if (auto object = weak.lock()) object->setActive(true);
}

}  // namespace orn::scene
