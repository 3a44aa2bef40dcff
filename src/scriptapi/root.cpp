/*
 * Gives scripts integer ids for components and scene objects found by path below this object. A
 * lookup resolves the path, registers the result with Core and notes its id in objectIDList_.
 * onDestroy hands that list, with the Root's own id added, to Core in a single call.
 */
#include "scriptapi/root.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/component_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "scriptapi/core.h"

namespace orn::scriptapi {

void Root::awake() { id_ = Core::AddObject(sharedAs<Root>()); }

void Root::onDestroy() {
    // The own id goes through the same duplicate check as handOut, so the list holds it once.
    if (std::find(objectIDList_.begin(), objectIDList_.end(), id_) == objectIDList_.end()) objectIDList_.push_back(id_);
    Core::TryRemoveObjects(objectIDList_);
    objectIDList_.clear();
}

engine::Transform& Root::transformAt(const std::string& path) const {
    engine::Transform& own = transform();
    // An empty path answers before find is called.
    if (path.empty()) return own;
    engine::Transform* found = own.find(path);
    if (!found) throw std::runtime_error("no child at '" + path + "' below '" + name() + "'");
    return *found;
}

int32_t Root::handOut(const std::shared_ptr<engine::Object>& object) {
    int32_t id = Core::AddObject(object);
    // Two requests that yield the same id leave one entry, so the list stays free of duplicates.
    if (std::find(objectIDList_.begin(), objectIDList_.end(), id) == objectIDList_.end()) objectIDList_.push_back(id);
    return id;
}

int32_t Root::GetComponentID(const std::string& path, const std::string& type) {
    engine::Transform& at = transformAt(path);
    auto component = at.sceneObject().getComponent(type);
    if (!component) throw std::runtime_error("no component '" + type + "' on '" + at.name() + "'");
    return handOut(component);
}

int32_t Root::GetSceneObjectID(const std::string& path) { return handOut(transformAt(path).sceneObjectPtr()); }

void Root::registerType() {
    engine::ComponentTypes::add("Root", [] { return std::make_shared<Root>(); });
}

}  // namespace orn::scriptapi
