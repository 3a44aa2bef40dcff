#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace orn::engine {

class Component;
class SceneObject;

// Components of the class named typeName (or derived: Component::isKindOf) on the scene
// objects active in the loaded scenes, in the order their scene objects were made.
std::vector<std::shared_ptr<Component>> findObjectsOfType(std::string_view typeName);
// The first of those, or nullptr.
std::shared_ptr<Component> findObjectOfType(std::string_view typeName);

// Components of typeName on root and its descendants, depth first (an object's own
// before its children's); those on inactive objects only with includeInactive.
std::vector<std::shared_ptr<Component>> componentsInChildren(const SceneObject& root, std::string_view typeName,
                                                             bool includeInactive);

}  // namespace orn::engine
