#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/object.h"

namespace orn::engine {

class SceneObject;

// A template scene object held by a bundle: not in the scene itself, instantiate() builds
// a copy there. Stored as JSON, one node per object:
// {"name": "Hero", "active": true, "position": [0, 1, 0], "components": ["Behaviour"],
//  "children": [ ...nodes... ]}.
class SceneTemplate : public Object {
public:
    struct Node {
        std::string name;
        bool active = true;
        glm::vec3 position{0.0f};
        std::vector<std::string> components;
        std::vector<Node> children;
    };

    // nullptr with why filled when the bytes are not that form. A component type nobody
    // added is kept, and logged when the template is instantiated.
    static std::shared_ptr<SceneTemplate> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);
    // Whether the bytes are that form and name only component types that exist; why says
    // what is wrong. Creates no object.
    static bool check(const std::vector<uint8_t>& bytes, std::string& why);

    // Adds a component by its type name to an object being instantiated.
    using ComponentFactory = std::function<void(SceneObject&)>;
    // Layers above the engine add their own component types.
    static void registerComponent(std::string typeName, ComponentFactory factory);

    // A new root object with the template's hierarchy. Components come from the types
    // registered here (Behaviour and the layers above) or the engine's component classes;
    // a type neither knows is logged and left out.
    std::shared_ptr<SceneObject> instantiate() const;
    const Node& root() const { return root_; }

private:
    explicit SceneTemplate(std::string name) : Object(std::move(name)) {}

    Node root_;
};

}  // namespace orn::engine
