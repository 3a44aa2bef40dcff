#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orn::engine {

class Component;

// The component classes that can be added by name (SceneObject::addComponent(name)):
// the engine's own, and those that higher layers add.
class ComponentTypes {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    // Replaces an earlier factory of that name.
    static void add(std::string name, Factory make);
    // A new, unattached component; nullptr for a name nobody added.
    static std::shared_ptr<Component> make(std::string_view name);
    static bool contains(std::string_view name);
};

}  // namespace orn::engine
