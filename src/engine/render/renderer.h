#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/reflection_probe_blend_info.h"
#include "engine/scene/component.h"

namespace orn::engine {

class Mesh;
class SceneObject;
class Transform;

// What draws a scene object. The headless engine draws nothing; renderers carry the
// settings that scripts and tools read and change, and answer where they are and which
// camera would see them.
class Renderer : public Component {
public:
    enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
    enum class MotionVectorGenerationMode { Camera = 0, Object = 1, ForceNoMotion = 2 };
    enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };
    enum class ReflectionProbeUsage { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };

    std::string_view typeName() const override { return "Renderer"; }
    bool isKindOf(std::string_view type) const override { return type == "Renderer" || Component::isKindOf(type); }
    std::shared_ptr<Object> copy() const override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The materials it draws with, shared with whoever else uses them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    // This renderer's own materials: a shared one is replaced by a copy of it the first time
    // they are asked for, so changing them changes no other renderer.
    const std::vector<std::shared_ptr<Material>>& materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Fill `out` with the materials (own copies) or the shared ones.
    void getMaterials(std::vector<std::shared_ptr<Material>>& out) { out = materials(); }
    // The first of the shared materials and of its own copies; nullptr when there is none.
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void setSharedMaterial(std::shared_ptr<Material> material) { setSharedMaterials({std::move(material)}); }
    std::shared_ptr<Material> material() { return materials().empty() ? nullptr : materials().front(); }
    void getSharedMaterials(std::vector<std::shared_ptr<Material>>& out) const { out = materials_; }

    // The world-space box around the mesh of the scene object's MeshFilter; a box of no
    // size at the object's position when there is no mesh (or it has no vertices).
    Bounds bounds() const;
    // Headless: enabled, on an active object, and inside the view of an enabled camera
    // whose culling mask takes the object's layer.
    bool isVisible() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    MotionVectorGenerationMode motionVectorGenerationMode() const { return motionVectors_; }
    LightProbeUsage lightProbeUsage() const { return lightProbeUsage_; }
    ReflectionProbeUsage reflectionProbeUsage() const { return reflectionProbeUsage_; }
    // Each refuses a value that is no mode of its kind (std::invalid_argument).
    void setShadowCastingMode(ShadowCastingMode mode);
    void setMotionVectorGenerationMode(MotionVectorGenerationMode mode);
    void setLightProbeUsage(LightProbeUsage usage);
    void setReflectionProbeUsage(ReflectionProbeUsage usage);

    bool receiveShadows() const { return receiveShadows_; }
    void setReceiveShadows(bool receive) { receiveShadows_ = receive; }
    uint32_t renderingLayerMask() const { return renderingLayerMask_; }
    void setRenderingLayerMask(uint32_t mask) { renderingLayerMask_ = mask; }
    int rendererPriority() const { return rendererPriority_; }
    void setRendererPriority(int priority) { rendererPriority_ = priority; }
    bool allowOcclusionWhenDynamic() const { return allowOcclusionWhenDynamic_; }
    void setAllowOcclusionWhenDynamic(bool allow) { allowOcclusionWhenDynamic_ = allow; }
    // -1: no lightmap. Scale and offset as (scale x, scale y, offset x, offset y).
    int lightmapIndex() const { return lightmap_.index; }
    void setLightmapIndex(int index) { lightmap_.index = index; }
    glm::vec4 lightmapScaleOffset() const { return lightmap_.scaleOffset; }
    void setLightmapScaleOffset(const glm::vec4& scaleOffset) { lightmap_.scaleOffset = scaleOffset; }
    int realtimeLightmapIndex() const { return realtimeLightmap_.index; }
    void setRealtimeLightmapIndex(int index) { realtimeLightmap_.index = index; }
    glm::vec4 realtimeLightmapScaleOffset() const { return realtimeLightmap_.scaleOffset; }
    void setRealtimeLightmapScaleOffset(const glm::vec4& scaleOffset) { realtimeLightmap_.scaleOffset = scaleOffset; }

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    // A layer of the SortingLayer table; an id or name it does not hold is refused
    // (std::invalid_argument) and the layer stays.
    int sortingLayerID() const { return sortingLayerId_; }
    void setSortingLayerID(int id);
    std::string sortingLayerName() const;
    void setSortingLayerName(std::string_view name);

    // The headless engine combines no static geometry.
    bool isPartOfStaticBatch() const { return false; }

    // Where light probes are sampled from instead of the bounds' centre, and the scene
    // object whose proxy volume replaces the probes: null when unset or destroyed.
    std::shared_ptr<Transform> probeAnchor() const;
    void setProbeAnchor(const std::shared_ptr<Transform>& anchor) { probeAnchor_ = anchor; }
    std::shared_ptr<SceneObject> lightProbeProxyVolumeOverride() const;
    void setLightProbeProxyVolumeOverride(const std::shared_ptr<SceneObject>& volume) { proxyVolume_ = volume; }

    // Values over the materials' own, for all materials or for the one at an index. The
    // renderer keeps a copy; null or an empty block removes it. An index outside the
    // materials is refused (std::out_of_range).
    bool hasPropertyBlock() const { return !blocks_.empty(); }
    void setPropertyBlock(const MaterialPropertyBlock* block) { storeBlock(kWholeRenderer, block); }
    void setPropertyBlock(const MaterialPropertyBlock* block, int materialIndex);
    // Copies the renderer's block into `into` (an empty one when there is none).
    void getPropertyBlock(MaterialPropertyBlock& into) const { loadBlock(kWholeRenderer, into); }
    void getPropertyBlock(MaterialPropertyBlock& into, int materialIndex) const;

    // Fills `result` with the probes that light the renderer: none in the headless engine.
    void getClosestReflectionProbes(std::vector<std::shared_ptr<ReflectionProbeBlendInfo>>& result) const {
        result.clear();
    }

protected:
    // Copies what every renderer keeps onto a copy of a subclass (the property blocks
    // are run-time values and stay behind, as do a mesh renderer's vertex streams).
    void copySettingsTo(Renderer& copy) const;

private:
    static constexpr int kWholeRenderer = -1;

    struct LightmapPlace {
        int index = -1;
        glm::vec4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    };

    void checkMaterialIndex(int index) const;
    void storeBlock(int index, const MaterialPropertyBlock* block);
    void loadBlock(int index, MaterialPropertyBlock& into) const;

    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    std::set<const Material*> owned_;  // the entries of materials_ that are this renderer's own copies
    int sortingOrder_ = 0;
    int sortingLayerId_ = 0;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    MotionVectorGenerationMode motionVectors_ = MotionVectorGenerationMode::Object;
    LightProbeUsage lightProbeUsage_ = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage reflectionProbeUsage_ = ReflectionProbeUsage::BlendProbes;
    bool receiveShadows_ = true;
    uint32_t renderingLayerMask_ = 1;
    int rendererPriority_ = 0;
    bool allowOcclusionWhenDynamic_ = true;
    LightmapPlace lightmap_;
    LightmapPlace realtimeLightmap_;
    std::shared_ptr<Transform> probeAnchor_;
    std::shared_ptr<SceneObject> proxyVolume_;
    std::map<int, MaterialPropertyBlock> blocks_;  // by material index; kWholeRenderer for all
};

// Draws the mesh of its scene object's MeshFilter.
class MeshRenderer : public Renderer {
public:
    std::string_view typeName() const override { return "MeshRenderer"; }
    std::shared_ptr<Object> copy() const override;

    // Extra per-vertex data drawn over the filter's mesh: null when unset or destroyed.
    std::shared_ptr<Mesh> additionalVertexStreams() const;
    void setAdditionalVertexStreams(const std::shared_ptr<Mesh>& mesh) { vertexStreams_ = mesh; }
    // The first sub-mesh of this renderer's mesh inside a static batch: 0, the headless
    // engine batches nothing.
    int subMeshStartIndex() const { return 0; }

private:
    std::shared_ptr<Mesh> vertexStreams_;
};

}  // namespace orn::engine
