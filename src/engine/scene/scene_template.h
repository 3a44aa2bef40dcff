#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/object.h"

namespace orn::engine {

class SceneObject;

// A template scene object held by a bundle: not in the scene itself, instantiate() builds
// a copy there. Stored as JSON, one node per object:
// {"name": "Hero", "active": true, "position": [0, 1, 0],
//  "components": ["Behaviour", {"type": "SceneTrigger", "fields": {"layer": 3}}],
//  "children": [ ...nodes... ]}.
// A component's fields are the scene data its class declares (SceneFields); they are set
// before the component is attached, so its creation step sees them.
class SceneTemplate : public Object {
public:
    struct ComponentData {
        std::string type;
        nlohmann::json fields;  // an object; empty for none
    };
    struct Node {
        std::string name;
        bool active = true;
        glm::vec3 position{0.0f};
        std::vector<ComponentData> components;
        std::vector<Node> children;
    };

    // nullptr with why filled when the bytes are not that form. A component type nobody
    // added is kept, and logged when the template is instantiated.
    static std::shared_ptr<SceneTemplate> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);
    // Whether the bytes are that form, name only component types that exist and give them
    // only fields they declare, with values of the declared types; why says what is wrong.
    // Creates no object.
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
