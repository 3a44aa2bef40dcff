// Lua glue: the lighting members of the renderer facade.

#include "engine/render/material_property_block.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/object.h"
#include "scriptapi/lua_facade_renderer.h"

namespace orn::scriptapi::glue {

namespace {

using engine::MaterialPropertyBlock;
using engine::Renderer;
using BlockPtr = std::shared_ptr<MaterialPropertyBlock>;
using ProbeList = std::vector<std::shared_ptr<engine::ReflectionProbeBlendInfo>>;

// Adds the shadow, probe, lightmap and property block members to a renderer builder that the
// caller owns. Most entries forward straight to Renderer, while the block members go through
// lambdas that turn the script's shared pointer into the raw pointer or reference the engine
// takes. Reading a block needs an object to write into, so both GetPropertyBlock forms pass
// through destination, which throws for null before the renderer is called. Setting has no such
// check: a null block reaches the engine as a null pointer.
MaterialPropertyBlock& destination(const BlockPtr& block) {
    if (!block) throw std::invalid_argument("GetPropertyBlock needs a MaterialPropertyBlock to fill");
    // This refers to the very object the pointer holds, not a copy, so what the engine writes
    // lands in the block that was passed in.
    return *block;
}

}  // namespace

// SetPropertyBlock passes block.get(), so the renderer receives no share of ownership through the
// call; the argument keeps the block alive only while the call runs. The forms with materialIndex
// pass the index on as given.
void describeRendererLighting(FacadeBuilder<Renderer>& b) {
    // Entries are added in place to the builder begun in registerRendererFacades, so they belong
    // to RendererEx and need no class or parent name here.
    b.property("shadowCastingMode", &Renderer::shadowCastingMode, &Renderer::setShadowCastingMode)
        .property("receiveShadows", &Renderer::receiveShadows, &Renderer::setReceiveShadows)
        .property("motionVectorGenerationMode", &Renderer::motionVectorGenerationMode,
                  &Renderer::setMotionVectorGenerationMode)
        .property("lightProbeUsage", &Renderer::lightProbeUsage, &Renderer::setLightProbeUsage)
        .property("reflectionProbeUsage", &Renderer::reflectionProbeUsage, &Renderer::setReflectionProbeUsage)
        .property("probeAnchor", &Renderer::probeAnchor, &Renderer::setProbeAnchor)
        .property("lightProbeProxyVolumeOverride", &Renderer::lightProbeProxyVolumeOverride,
                  &Renderer::setLightProbeProxyVolumeOverride)
        .property("lightmapIndex", &Renderer::lightmapIndex, &Renderer::setLightmapIndex)
        .property("realtimeLightmapIndex", &Renderer::realtimeLightmapIndex, &Renderer::setRealtimeLightmapIndex)
        .property("lightmapScaleOffset", &Renderer::lightmapScaleOffset, &Renderer::setLightmapScaleOffset)
        .property("realtimeLightmapScaleOffset", &Renderer::realtimeLightmapScaleOffset,
                  &Renderer::setRealtimeLightmapScaleOffset)
        .method("HasPropertyBlock", &Renderer::hasPropertyBlock)
        .method("SetPropertyBlock", {"properties"},
                [](Renderer& r, const BlockPtr& block) { r.setPropertyBlock(block.get()); })
        .method("SetPropertyBlock", {"properties", "materialIndex"},
                [](Renderer& r, const BlockPtr& block, int index) { r.setPropertyBlock(block.get(), index); })
        .method("GetPropertyBlock", {"dest"},
                [](const Renderer& r, const BlockPtr& block) { r.getPropertyBlock(destination(block)); })
        .method(
            "GetPropertyBlock", {"dest", "materialIndex"},
            [](const Renderer& r, const BlockPtr& block, int index) { r.getPropertyBlock(destination(block), index); })
        // Filled in a fresh list: nothing comes back to the script.
        .method("GetClosestReflectionProbes", {"result"},
                [](const Renderer& r, ProbeList list) { r.getClosestReflectionProbes(list); });
}

}  // namespace orn::scriptapi::glue
