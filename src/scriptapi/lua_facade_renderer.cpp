// Lua glue: the facades of renderers.

#include "engine/material.h"
#include "engine/renderer.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::Renderer;
using MaterialPtr = std::shared_ptr<Material>;
using MaterialList = std::vector<MaterialPtr>;

}  // namespace

void registerRendererFacades(lua_State* L) {
    FacadeBuilder<Renderer>(L, "RendererEx", "ComponentEx")
        .property("enabled", &Renderer::enabled, &Renderer::setEnabled)
        .property("sortingOrder", &Renderer::sortingOrder, &Renderer::setSortingOrder)
        .property("sharedMaterials", &Renderer::sharedMaterials,
                  [](Renderer& r, const MaterialList& list) { r.setSharedMaterials(list); })
        .property("materials", &Renderer::materials,
                  [](Renderer& r, const MaterialList& list) { r.setMaterials(list); })
        .property(
            "sharedMaterial",
            [](const Renderer& r) { return r.sharedMaterials().empty() ? nullptr : r.sharedMaterials().front(); },
            [](Renderer& r, const MaterialPtr& m) { r.setSharedMaterials({m}); })
        .property(
            "material", [](Renderer& r) { return r.materials().empty() ? nullptr : r.materials().front(); },
            [](Renderer& r, const MaterialPtr& m) { r.setMaterials({m}); })
        .method("GetMaterials", {"m"}, [](Renderer&, const MaterialList&) {})
        .method("GetSharedMaterials", {"m"}, [](Renderer&, const MaterialList&) {});
    FacadeBuilder<MeshRenderer>(L, "MeshRendererEx", "RendererEx");
}

}  // namespace orn::scriptapi::glue
