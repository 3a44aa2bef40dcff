// Lua glue: the material facade.

#include "engine/material.h"
#include "engine/shader.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Material;
using engine::Shader;
using MaterialPtr = std::shared_ptr<Material>;

// A new material from a shader or a copy of a material (exact classes, in that order); -1
// for anything else, with nothing made.
int32_t newMaterial(Owner owner, const ConfusedObject& from) {
    MaterialPtr made;
    if (auto shader = from.exactly<Shader>())
        made = Material::create(shader->name(), shader);
    else if (auto material = from.exactly<Material>())
        made = std::static_pointer_cast<Material>(material->adoptedCopy());
    return made ? Core::AddDependentObject(owner.id, made) : -1;
}

}  // namespace

void registerMaterialFacade(lua_State* L) {
    FacadeBuilder<Material>(L, "MaterialEx", "ObjectEx")
        .constructor({"owner", "source"}, &newMaterial)
        .property("shader", &Material::shader, [](Material& m, const std::shared_ptr<Shader>& s) { m.setShader(s); })
        .property(
            "color", [](const Material& m) { return Color{m.color("_Color")}; },
            [](Material& m, const Color& c) { m.setColor("_Color", c.v); })
        .property("renderQueue", &Material::renderQueue, &Material::setRenderQueue)
        .property("shaderKeywords", &Material::shaderKeywords)
        .method("HasProperty", {"name"}, &Material::hasProperty)
        .method("GetColor", {"name"}, [](const Material& m, const std::string& n) { return Color{m.color(n)}; })
        .method("SetColor", {"name", "value"},
                [](Material& m, const std::string& n, const Color& c) { m.setColor(n, c.v); })
        .method("GetFloat", {"name"}, &Material::getFloat)
        .method("SetFloat", {"name", "value"}, &Material::setFloat)
        .method("GetVector", {"name"}, &Material::vector)
        .method("SetVector", {"name", "value"}, &Material::setVector)
        .method("EnableKeyword", {"keyword"}, &Material::enableKeyword)
        .method("DisableKeyword", {"keyword"}, &Material::disableKeyword)
        .method("IsKeywordEnabled", {"keyword"}, &Material::isKeywordEnabled);
}

}  // namespace orn::scriptapi::glue
