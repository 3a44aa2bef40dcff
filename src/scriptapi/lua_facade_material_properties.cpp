// Lua glue: the material facade's members keyed by a shader property, each in two forms:
// by the property's name and by its numeric id (Engine.Shader.PropertyToID).

#include <optional>
#include <stdexcept>

#include "engine/render/shader_property_id.h"
#include "lua/object.h"
#include "scriptapi/lua_facade_material.h"

namespace orn::scriptapi::glue {

namespace {

using engine::ComputeBuffer;
using engine::Material;
using engine::Texture;
using Colors = std::vector<Color>;
using Vectors = std::vector<glm::vec4>;
using Matrices = std::vector<glm::mat4>;
using Floats = std::vector<float>;

// Adds to the material facade the members that read or write a single shader property, once with a
// string key and once with an integer key. describeMaterialProperties runs describeKeyed for both
// key types, and the lambdas there pass their key through nameOf, so both forms reach the engine
// by name. A string key passes through unchanged, while an id is looked up and throws before the
// material is called if it has no name. describeArray builds the array members in the same way
// from a setter and a getter that take the resolved name.
const std::string& nameOf(const std::string& name) { return name; }
// Only PropertyToID hands out ids: any other number is a script fault.
std::string nameOf(int32_t id) {
    // The lookup result is empty for an id without a name; with id 7 unknown, the message ends in
    // "the id 7". The name is returned by value, so the caller holds its own string while the
    // material call runs.
    auto name = engine::shaderPropertyName(id);
    if (!name) throw std::invalid_argument("no shader property has the id " + std::to_string(id));
    return *name;
}

// A list and an array are both Lua sequences: the array form takes every table, so the list
// form is left with none, which the engine refuses as it refuses a missing list.
template <class T>
const std::vector<T>& given(const std::optional<std::vector<T>>& list) {
    // Only a missing list throws; an empty one passes through with size 0. The reference returned
    // points into the caller's optional, so it may be used only while that argument is alive, as
    // it is within one facade call.
    if (!list) throw std::invalid_argument("the list of values is none");
    return *list;
}

// An array operation's four forms: set from an array or a list, read whole or into a list
// (which, as every list argument, gets nothing back).
template <class Key, class T, class Set, class Get>
void describeArray(FacadeBuilder<Material>& b, const char* key, const std::string& kind, Set set, Get get) {
    using List = std::optional<std::vector<T>>;
    // The kind is spliced into the method names: "Float" gives SetFloatArray and GetFloatArray.
    // set and get are captured by value, so the lambdas do not depend on this function's
    // parameters after it has returned.
    b.method("Set" + kind + "Array", {key, "values"},
             [set](Material& m, const Key& k, const std::vector<T>& values) { set(m, nameOf(k), values); })
        .method("Set" + kind + "Array", {key, "values"},
                [set](Material& m, const Key& k, const List& values) { set(m, nameOf(k), given(values)); })
        .method("Get" + kind + "Array", {key}, [get](const Material& m, const Key& k) { return get(m, nameOf(k)); })
        .method("Get" + kind + "Array", {key, "values"}, [get](const Material& m, const Key& k, const List& values) {
            // Called for its check alone. A missing list is thus refused before the key is looked
            // up, and the read that follows still throws for an unknown id although its result is
            // dropped.
            given(values);
            get(m, nameOf(k));
        });
}

// Key picks the nameOf overload at compile time, while key is the parameter name shown in the
// facade, so the two must be chosen together. The name is resolved anew on each call and nothing
// is cached between calls.
template <class Key>
void describeKeyed(FacadeBuilder<Material>& b, const char* key) {
    // Values go to the engine as they come, except colours: SetColor passes on the vector inside
    // Color, and GetColor wraps the engine's vector in a Color again.
    b.method("HasProperty", {key}, [](const Material& m, const Key& k) { return m.hasProperty(nameOf(k)); })
        .method("SetFloat", {key, "value"}, [](Material& m, const Key& k, float v) { m.setFloat(nameOf(k), v); })
        .method("GetFloat", {key}, [](const Material& m, const Key& k) { return m.getFloat(nameOf(k)); })
        .method("SetInt", {key, "value"}, [](Material& m, const Key& k, int v) { m.setInt(nameOf(k), v); })
        .method("GetInt", {key}, [](const Material& m, const Key& k) { return m.getInt(nameOf(k)); })
        .method("SetColor", {key, "value"},
                [](Material& m, const Key& k, const Color& c) { m.setColor(nameOf(k), c.v); })
        .method("GetColor", {key}, [](const Material& m, const Key& k) { return Color{m.color(nameOf(k))}; })
        .method("SetVector", {key, "value"},
                [](Material& m, const Key& k, const glm::vec4& v) { m.setVector(nameOf(k), v); })
        .method("GetVector", {key}, [](const Material& m, const Key& k) { return m.vector(nameOf(k)); })
        .method("SetMatrix", {key, "value"},
                [](Material& m, const Key& k, const glm::mat4& v) { m.setMatrix(nameOf(k), v); })
        .method("GetMatrix", {key}, [](const Material& m, const Key& k) { return m.matrix(nameOf(k)); })
        .method("SetTexture", {key, "value"},
                [](Material& m, const Key& k, const std::shared_ptr<Texture>& t) { m.setTexture(nameOf(k), t); })
        .method("GetTexture", {key}, [](const Material& m, const Key& k) { return m.texture(nameOf(k)); })
        .method("SetBuffer", {key, "value"},
                [](Material& m, const Key& k, const std::shared_ptr<ComputeBuffer>& buffer) {
                    // The shared pointer is passed on as given, with no test for null at this
                    // level; SetTexture does the same.
                    m.setBuffer(nameOf(k), buffer);
                })
        .method("SetTextureOffset", {key, "value"},
                [](Material& m, const Key& k, const glm::vec2& v) { m.setTextureOffset(nameOf(k), v); })
        .method("SetTextureScale", {key, "value"},
                [](Material& m, const Key& k, const glm::vec2& v) { m.setTextureScale(nameOf(k), v); })
        .method("GetTextureOffset", {key}, [](const Material& m, const Key& k) { return m.textureOffset(nameOf(k)); })
        .method("GetTextureScale", {key}, [](const Material& m, const Key& k) { return m.textureScale(nameOf(k)); });
    // Key and T have to be spelled out because they appear in none of describeArray's parameters,
    // while Set and Get are deduced from the two lambdas. The lambdas see a resolved name, so they
    // need no knowledge of the key type.
    describeArray<Key, float>(
        b, key, "Float", [](Material& m, const std::string& n, const Floats& v) { m.setFloatArray(n, v); },
        [](const Material& m, const std::string& n) { return m.floatArray(n); });
    // The one kind that converts its elements: asVectors turns the script's colours into the
    // engine's vectors on the way in, and asQuads turns them back on reading. The other three hand
    // the list over unchanged.
    describeArray<Key, Color>(
        b, key, "Color",
        [](Material& m, const std::string& n, const Colors& v) { m.setColorArray(n, lua::asVectors(v)); },
        [](const Material& m, const std::string& n) { return lua::asQuads<Color>(m.colorArray(n)); });
    describeArray<Key, glm::vec4>(
        b, key, "Vector", [](Material& m, const std::string& n, const Vectors& v) { m.setVectorArray(n, v); },
        [](const Material& m, const std::string& n) { return m.vectorArray(n); });
    describeArray<Key, glm::mat4>(
        b, key, "Matrix", [](Material& m, const std::string& n, const Matrices& v) { m.setMatrixArray(n, v); },
        [](const Material& m, const std::string& n) { return m.matrixArray(n); });
}

}  // namespace

// Both passes write to the caller's builder, so a member such as SetFloat ends up with a form
// taking (name, value) and a form taking (nameID, value). A member added to describeKeyed gets
// both forms without further work.
void describeMaterialProperties(FacadeBuilder<Material>& b) {
    describeKeyed<std::string>(b, "name");
    describeKeyed<int32_t>(b, "nameID");
}

}  // namespace orn::scriptapi::glue
