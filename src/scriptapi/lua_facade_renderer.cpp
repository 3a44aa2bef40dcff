// Lua glue: the facades of renderers.

#include "scriptapi/lua_facade_renderer.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::Renderer;
using MaterialPtr = std::shared_ptr<Material>;
using MaterialList = std::vector<MaterialPtr>;

// A fresh scene object carrying a renderer of class R.
template <class R>
std::shared_ptr<R> makeRenderer(const char* name) {
    // The name goes to the scene object, not to the renderer. Only the renderer is returned; the
    // pointer to the scene object is not kept here.
    return engine::SceneObject::create(name)->addComponent<R>();
}

}  // namespace

// The properties sharedMaterial and material are views of the lists. Reading gives the first
// entry, or null when the list is empty. Writing hands the engine a list of exactly one entry, so
// assigning to a renderer with three materials replaces all three rather than the first, and
// assigning null passes a list holding one null. The getters fetch the list once to test it and
// again to take its front.
void registerRendererFacades(lua_State* L) {
    FacadeBuilder<Renderer> b(L, "RendererEx", "ComponentEx");
    // A script that constructs a renderer therefore gets a scene object of its own with it, since
    // the renderer is made as a component.
    b.constructor({}, [] { return makeRenderer<Renderer>("Renderer"); })
        .property("enabled", &Renderer::enabled, &Renderer::setEnabled)
        .property("bounds", &Renderer::bounds)
        .property("isVisible", &Renderer::isVisible)
        .property("worldToLocalMatrix", &Renderer::worldToLocalMatrix)
        .property("localToWorldMatrix", &Renderer::localToWorldMatrix)
        .property("isPartOfStaticBatch", &Renderer::isPartOfStaticBatch)
        .property("sortingOrder", &Renderer::sortingOrder, &Renderer::setSortingOrder)
        .property("sortingLayerID", &Renderer::sortingLayerID, &Renderer::setSortingLayerID)
        .property("sortingLayerName", &Renderer::sortingLayerName,
                  [](Renderer& r, const std::string& name) { r.setSortingLayerName(name); })
        .property("rendererPriority", &Renderer::rendererPriority, &Renderer::setRendererPriority)
        .property("renderingLayerMask", &Renderer::renderingLayerMask, &Renderer::setRenderingLayerMask)
        .property("allowOcclusionWhenDynamic", &Renderer::allowOcclusionWhenDynamic,
                  &Renderer::setAllowOcclusionWhenDynamic)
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
        // The engine fills a fresh list; the script's list stays as it was.
        .method("GetMaterials", {"m"}, [](Renderer& r, MaterialList list) { r.getMaterials(list); })
        .method("GetSharedMaterials", {"m"}, [](Renderer& r, MaterialList list) { r.getSharedMaterials(list); });
    // Continues the RendererEx description on the same builder, which is why b is a named
    // variable. It runs before the derived facade below is begun.
    describeRendererLighting(b);

    // Names RendererEx as its parent, so only what a mesh renderer adds is listed. It has its own
    // constructor because the inherited kind would make a plain Renderer. No other function adds
    // to this builder, so a temporary that lasts until the end of the statement is enough.
    // subMeshStartIndex is given a getter only.
    FacadeBuilder<MeshRenderer>(L, "MeshRendererEx", "RendererEx")
        .constructor({}, [] { return makeRenderer<MeshRenderer>("MeshRenderer"); })
        .property("additionalVertexStreams", &MeshRenderer::additionalVertexStreams,
                  &MeshRenderer::setAdditionalVertexStreams)
        .property("subMeshStartIndex", &MeshRenderer::subMeshStartIndex);
}

}  // namespace orn::scriptapi::glue
