// Lua glue: the material facade, the members about the material as a whole.

#include "scriptapi/lua_facade_material.h"

#include "engine/render/shader.h"
#include "engine/render/shader_property_id.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Material;
using engine::Shader;
using engine::Texture;
using MaterialPtr = std::shared_ptr<Material>;
using Names = std::vector<std::string>;

// Describes the Lua facade of a material: its constructor, and properties and methods that mostly
// forward straight to engine::Material. registerMaterialFacade makes the builder, adds the members
// about the whole material, then passes the same builder to describeMaterialProperties for the
// members keyed by a shader property. The three mainTexture properties share the property name
// held here, so they are short forms of texture, textureOffset and textureScale on that one name.
constexpr const char* kMainTexture = "_MainTex";

// A new material from a shader or a copy of a material (exact classes, in that order); -1
// for anything else, with nothing made.
int32_t newMaterial(Owner owner, const ConfusedObject& from) {
    MaterialPtr made;
    // The shader's own name becomes the name of the new material. The test is for the exact class,
    // so an object of a class derived from Shader falls through to the next test instead of being
    // taken here.
    if (auto shader = from.exactly<Shader>())
        made = Material::create(shader->name(), shader);
    else if (auto material = from.exactly<Material>())
        made = std::static_pointer_cast<Material>(material->adoptedCopy());
    // The script receives the number Core returns for the material registered under the owner's
    // id, not the material itself. A null pointer from either branch above also ends as -1, and
    // Core is then not called.
    return made ? Core::AddDependentObject(owner.id, made) : -1;
}

// Keeps order and duplicates, so entry i is the id of name i, and an empty list gives an empty
// list. This lets the ids from GetTexturePropertyNameIDs line up with the names from
// GetTexturePropertyNames.
std::vector<int32_t> idsOf(const Names& names) {
    std::vector<int32_t> ids;
    ids.reserve(names.size());
    for (const auto& name : names) ids.push_back(engine::shaderPropertyToId(name));
    return ids;
}

}  // namespace

// Lambdas stand where a script type differs from the engine's, as with Color wrapping the vector
// of "_Color", or where a fixed property name has to be supplied. GetTag with two arguments needs
// one as well, because a member pointer carries the full parameter list. The outNames forms leave
// the list alone, since a list argument brings nothing back to the script.
void registerMaterialFacade(lua_State* L) {
    FacadeBuilder<Material> b(L, "MaterialEx", "ObjectEx");
    b.constructor({"owner", "source"}, &newMaterial)
        .property("shader", &Material::shader, [](Material& m, const std::shared_ptr<Shader>& s) { m.setShader(s); })
        .property(
            "color", [](const Material& m) { return Color{m.color("_Color")}; },
            [](Material& m, const Color& c) { m.setColor("_Color", c.v); })
        .property(
            "mainTexture", [](const Material& m) { return m.texture(kMainTexture); },
            [](Material& m, const std::shared_ptr<Texture>& t) { m.setTexture(kMainTexture, t); })
        .property(
            "mainTextureOffset", [](const Material& m) { return m.textureOffset(kMainTexture); },
            [](Material& m, const glm::vec2& v) { m.setTextureOffset(kMainTexture, v); })
        .property(
            "mainTextureScale", [](const Material& m) { return m.textureScale(kMainTexture); },
            [](Material& m, const glm::vec2& v) { m.setTextureScale(kMainTexture, v); })
        .property("renderQueue", &Material::renderQueue, &Material::setRenderQueue)
        .property("globalIlluminationFlags", &Material::globalIlluminationFlags, &Material::setGlobalIlluminationFlags)
        .property("doubleSidedGI", &Material::doubleSidedGI, &Material::setDoubleSidedGI)
        .property("enableInstancing", &Material::enableInstancing, &Material::setEnableInstancing)
        .property("passCount", &Material::passCount)
        .property("shaderKeywords", &Material::shaderKeywords, &Material::setShaderKeywords)
        .method("EnableKeyword", {"keyword"}, &Material::enableKeyword)
        .method("DisableKeyword", {"keyword"}, &Material::disableKeyword)
        .method("IsKeywordEnabled", {"keyword"}, &Material::isKeywordEnabled)
        .method("SetShaderPassEnabled", {"passName", "enabled"}, &Material::setShaderPassEnabled)
        .method("GetShaderPassEnabled", {"passName"}, &Material::shaderPassEnabled)
        .method("GetPassName", {"pass"}, &Material::passName)
        .method("FindPass", {"passName"}, &Material::findPass)
        .method("SetPass", {"pass"}, &Material::setPass)
        .method("SetOverrideTag", {"tag", "val"}, &Material::setOverrideTag)
        .method(
            "GetTag", {"tag", "searchFallbacks"},
            [](const Material& m, const std::string& tag, bool searchFallbacks) { return m.tag(tag, searchFallbacks); })
        .method("GetTag", {"tag", "searchFallbacks", "defaultValue"}, &Material::tag)
        .method("Lerp", {"start", "end", "t"}, &Material::lerp)
        .method("CopyPropertiesFromMaterial", {"mat"}, &Material::copyPropertiesFrom)
        .method("GetTexturePropertyNames", &Material::texturePropertyNames)
        .method("GetTexturePropertyNames", {"outNames"}, [](const Material&, const Names&) {})
        .method("GetTexturePropertyNameIDs", [](const Material& m) { return idsOf(m.texturePropertyNames()); })
        .method("GetTexturePropertyNameIDs", {"outNames"}, [](const Material&, const std::vector<int32_t>&) {});
    // The builder is a named variable rather than a temporary so that it is still alive for this
    // second round of members.
    describeMaterialProperties(b);
}

}  // namespace orn::scriptapi::glue
