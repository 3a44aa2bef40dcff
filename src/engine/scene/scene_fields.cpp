/*
 * Keeps a table from component type name to declared fields and uses it to turn JSON objects into
 * member values. apply looks up each JSON key, and the setter of the field found calls the read
 * overload for the member's type. The vector overloads are built from the scalar ones, element by
 * element.
 */
#include "engine/scene/scene_fields.h"

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

namespace orn::engine {

namespace {

// Built on first use, so types may be declared during static initialisation. The transparent
// std::less<> lets of() search by string_view without making a string.
std::map<std::string, std::vector<SceneFields::Field>, std::less<>>& table() {
    static std::map<std::string, std::vector<SceneFields::Field>, std::less<>> byType;
    return byType;
}

// Writes through the address of a vector's first component, so N must be that vector's length. A
// failure part way leaves the earlier numbers in out.
template <int N>
bool readNumbers(const nlohmann::json& j, float* out) {
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i)
        if (!SceneFields::read(j[i], out[i])) return false;
    return true;
}

template <class T>
bool readList(const nlohmann::json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (!SceneFields::read(j[i], out[i])) return false;
    return true;
}

}  // namespace

void SceneFields::add(const std::string& typeName, std::vector<Field> fields) {
    table().insert_or_assign(typeName, std::move(fields));
}

const std::vector<SceneFields::Field>* SceneFields::of(std::string_view typeName) {
    auto found = table().find(typeName);
    return found == table().end() ? nullptr : &found->second;
}

// Not all or nothing: fields set before the failing one keep their new values. A type without
// declared fields still accepts an empty object, as the loop then has nothing to look up.
bool SceneFields::apply(std::string_view typeName, const nlohmann::json& values, Component* target, std::string& why) {
    if (!values.is_object()) return why = "the fields of '" + std::string(typeName) + "' are not an object", false;
    const auto* fields = of(typeName);
    for (const auto& [name, value] : values.items()) {
        const Field* field = nullptr;
        if (fields)
            for (const auto& f : *fields)
                if (f.name == name) field = &f;
        if (!field) return why = "'" + std::string(typeName) + "' has no field '" + name + "'", false;
        if (!field->set(value, target))
            return why = "the field '" + name + "' of '" + std::string(typeName) + "' is not " + field->type, false;
    }
    return true;
}

bool SceneFields::read(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool SceneFields::read(const nlohmann::json& j, int& out) {
    if (!j.is_number_integer()) return false;
    // Read as 64 bits first, so 3000000000 is refused instead of wrapping to a negative int. A
    // literal such as 2.0 has already failed above, being stored as a float.
    const auto wide = j.get<int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(wide);
    return true;
}

bool SceneFields::read(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double wide = j.get<double>();
    // The check is on the narrowed value: 1e39 is finite as a double but too large for a float.
    if (!std::isfinite(static_cast<float>(wide))) return false;
    out = static_cast<float>(wide);
    return true;
}

bool SceneFields::read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool SceneFields::read(const nlohmann::json& j, glm::vec2& out) { return readNumbers<2>(j, &out.x); }
bool SceneFields::read(const nlohmann::json& j, glm::vec3& out) { return readNumbers<3>(j, &out.x); }
bool SceneFields::read(const nlohmann::json& j, glm::vec4& out) { return readNumbers<4>(j, &out.x); }
bool SceneFields::read(const nlohmann::json& j, std::vector<float>& out) { return readList(j, out); }
bool SceneFields::read(const nlohmann::json& j, std::vector<std::string>& out) { return readList(j, out); }

}  // namespace orn::engine
