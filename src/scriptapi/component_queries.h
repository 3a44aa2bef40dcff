#pragma once
// The component look-ups that scene objects and components both answer (a component
// answers them for its scene object). A type is named by a string or by a type value (a class
// table such as Engine.Camera), which selects by the class's name as the string does.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "lua/type_value.h"

namespace orn::engine {
class SceneObject;
}

namespace orn::scriptapi {

using ComponentPtr = std::shared_ptr<engine::Component>;
using ComponentList = std::vector<ComponentPtr>;

struct ComponentQueries {
    static ComponentPtr GetComponent(const engine::SceneObject& o, const std::string& type);
    static ComponentList GetComponents(const engine::SceneObject& o, const std::string& type);
    static ComponentPtr GetComponentInChildren(const engine::SceneObject& o, const std::string& type,
                                               bool includeInactive);
    static ComponentList GetComponentsInChildren(const engine::SceneObject& o, const std::string& type,
                                                 bool includeInactive);
    // Its own first, then each ancestor's.
    static ComponentPtr GetComponentInParent(const engine::SceneObject& o, const std::string& type);
    static ComponentList GetComponentsInParent(const engine::SceneObject& o, const std::string& type,
                                               bool includeInactive);
};

// Registers the look-ups on a facade whose target reaches its scene object through `of`.
// Each takes the class by name or by its class table (Engine.Camera); GetComponent has a
// form for each.
template <class Target, class Builder, class Of>
Builder& addComponentQueries(Builder& b, Of of) {
    using Q = ComponentQueries;
    using Type = const lua::ClassName&;
    b.method("GetComponent", {"type"},
             [of](Target& t, const std::string& type) { return Q::GetComponent(of(t), type); })
        .method("GetComponent", {"type"},
                [of](Target& t, const lua::TypeValue& type) { return Q::GetComponent(of(t), type.name()); })
        .method("GetComponents", {"type"}, [of](Target& t, Type type) { return Q::GetComponents(of(t), type.name); })
        .method("GetComponents", {"type", "results"},
                [of](Target& t, Type type, const ComponentList&) { Q::GetComponents(of(t), type.name); })
        .method("GetComponentInChildren", {"type"},
                [of](Target& t, Type type) { return Q::GetComponentInChildren(of(t), type.name, false); })
        .method(
            "GetComponentInChildren", {"type", "includeInactive"},
            [of](Target& t, Type type, bool inactive) { return Q::GetComponentInChildren(of(t), type.name, inactive); })
        .method("GetComponentsInChildren", {"type"},
                [of](Target& t, Type type) { return Q::GetComponentsInChildren(of(t), type.name, false); })
        .method("GetComponentsInChildren", {"type", "includeInactive"},
                [of](Target& t, Type type, bool inactive) {
                    return Q::GetComponentsInChildren(of(t), type.name, inactive);
                })
        .method("GetComponentInParent", {"type"},
                [of](Target& t, Type type) { return Q::GetComponentInParent(of(t), type.name); })
        .method("GetComponentsInParent", {"type"},
                [of](Target& t, Type type) { return Q::GetComponentsInParent(of(t), type.name, false); })
        .method(
            "GetComponentsInParent", {"type", "includeInactive"},
            [of](Target& t, Type type, bool inactive) { return Q::GetComponentsInParent(of(t), type.name, inactive); })
        .method("CompareTag", {"tag"}, [of](Target& t, const std::string& tag) { return of(t).tag() == tag; });
    return b;
}

}  // namespace orn::scriptapi
