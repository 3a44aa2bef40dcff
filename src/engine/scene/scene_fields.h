#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/member_copy.h"

namespace orn::engine {

class Component;

// One scene-data member of a component class: its name for scripts and templates, and the member.
template <class C, class M>
struct SceneField {
    const char* name;
    M C::*member;
};
// Spelled out for compilers without deduction for aggregates.
template <class C, class M>
SceneField(const char*, M C::*) -> SceneField<C, M>;

// A component class declares its scene-data fields once, as
//   static auto sceneFields() { return std::tuple{SceneField{"radius", &CircleMotion::radius}, ...}; }
// and both its script binding (ClassBuilder::fields) and the template reader (SceneFields) take
// them from there, so the two can never disagree.
class SceneFields {
public:
    struct Field {
        std::string name;
        std::string type;  // what the JSON value must be, for error messages
        // Sets the member of `target` (nullptr: only checks); false when the value has another type.
        std::function<bool(const nlohmann::json& value, Component* target)> set;
    };

    // Makes the fields of T readable from templates under the component type `typeName`.
    template <class T>
    static void declare(const std::string& typeName) {
        std::vector<Field> fields;
        std::apply([&](const auto&... f) { (fields.push_back(fieldOf<T>(f)), ...); }, T::sceneFields());
        add(typeName, std::move(fields));
    }
    // The declared fields of a type; nullptr when it declared none.
    static const std::vector<Field>* of(std::string_view typeName);
    // Sets the fields of the JSON object `values` on `target` (nullptr: only checks); false with
    // why on a field the type does not declare or a value of the wrong type.
    static bool apply(std::string_view typeName, const nlohmann::json& values, Component* target, std::string& why);

    // A new T holding the declared fields of `from`: the scene data a copy takes.
    template <class T>
    static std::shared_ptr<T> copyOf(const T& from) {
        return std::apply([&](const auto&... f) { return copyOfMembers(from, f.member...); }, T::sceneFields());
    }

    // JSON to member value; false when the value has another type.
    static bool read(const nlohmann::json& j, bool& out);
    static bool read(const nlohmann::json& j, int& out);
    static bool read(const nlohmann::json& j, float& out);
    static bool read(const nlohmann::json& j, std::string& out);
    static bool read(const nlohmann::json& j, glm::vec2& out);
    static bool read(const nlohmann::json& j, glm::vec3& out);
    static bool read(const nlohmann::json& j, glm::vec4& out);
    static bool read(const nlohmann::json& j, std::vector<float>& out);
    static bool read(const nlohmann::json& j, std::vector<std::string>& out);
    static std::string typeName(const bool*) { return "a boolean"; }
    static std::string typeName(const int*) { return "an integer"; }
    static std::string typeName(const float*) { return "a number"; }
    static std::string typeName(const std::string*) { return "a string"; }
    static std::string typeName(const glm::vec2*) { return "2 numbers"; }
    static std::string typeName(const glm::vec3*) { return "3 numbers"; }
    static std::string typeName(const glm::vec4*) { return "4 numbers"; }
    static std::string typeName(const std::vector<float>*) { return "a list of numbers"; }
    static std::string typeName(const std::vector<std::string>*) { return "a list of strings"; }

private:
    template <class T, class C, class M>
    static Field fieldOf(const SceneField<C, M>& f) {
        auto member = f.member;
        return Field{f.name, typeName(static_cast<const M*>(nullptr)),
                     [member](const nlohmann::json& value, Component* target) {
                         M parsed{};
                         if (!read(value, parsed)) return false;
                         if (target) static_cast<T&>(*target).*member = std::move(parsed);
                         return true;
                     }};
    }
    static void add(const std::string& typeName, std::vector<Field> fields);
};

}  // namespace orn::engine
