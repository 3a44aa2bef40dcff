/*
 * Holds a renderer's draw settings and answers where it is and whether a camera sees it. World
 * bounds are computed from the mesh vertices on each call, and the visibility test checks them
 * against each camera's frustum. Materials start out shared and are copied on first request, with
 * a set of pointers recording which entries already belong to this renderer. Setters for modes and
 * sorting layers validate first, so a refused value changes nothing.
 */
#include "engine/render/renderer.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::engine {

namespace {

// The box around the vertices in the mesh's own space.
std::optional<Bounds> meshBounds(const SceneObject& object) {
    auto filter = object.getComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    if (!mesh || mesh->vertices().empty()) return std::nullopt;
    // Starts at the first vertex, not at the origin, which would otherwise be pulled into the box
    // of an off-centre mesh.
    Bounds box{mesh->vertices().front(), glm::vec3(0.0f)};
    for (const glm::vec3& v : mesh->vertices()) box.encapsulate(v);
    return box;
}

// The world box around a box moved by `m`: each world extent sums the local extents
// weighed by how far the matrix turns them onto that axis.
Bounds transformed(const Bounds& box, const glm::mat4& m) {
    // Drops the translation, which moves the centre but must not change the extents.
    glm::mat3 turn(m);
    // Absolute values stop negative terms from shrinking the box. A quarter turn about z takes
    // extents (1, 2, 3) to (2, 1, 3).
    glm::mat3 reach(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2]));
    return {glm::vec3(m * glm::vec4(box.center, 1.0f)), reach * box.extents};
}

// Takes `mode` into `field` when it is one of `valid`.
template <class Mode>
void assignMode(Mode& field, Mode mode, std::initializer_list<Mode> valid, std::string_view what) {
    // An enum can hold a number cast from outside, so the value is compared with the named modes,
    // not with a range.
    for (Mode m : valid)
        if (m == mode) {
            field = mode;
            return;
        }
    throw std::invalid_argument(fmt::format("{} is no {}", static_cast<int>(mode), what));
}

// A held pointer keeps the memory of a destroyed object, so the pointer being set does not prove
// that the object still exists.
template <class T>
std::shared_ptr<T> ifAlive(const std::shared_ptr<T>& object) {
    return Object::exists(object) ? object : nullptr;
}

}  // namespace

std::shared_ptr<Object> Renderer::copy() const {
    auto renderer = std::make_shared<Renderer>();
    copySettingsTo(*renderer);
    return renderer;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // Null entries stay null. A shared material listed twice becomes two separate copies, since
    // the second slot still holds the original pointer. The copies go into materials_ itself, so
    // sharedMaterials() returns them from then on.
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] && !owned_.contains(materials_[i].get())) {
            materials_[i] = std::static_pointer_cast<Material>(materials_[i]->adoptedCopy());
            owned_.insert(materials_[i].get());
        }
    return materials_;
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.clear();
    // Counts the given materials as this renderer's own, so materials() hands them back without
    // copying.
    for (const auto& m : materials_) owned_.insert(m.get());
}

Bounds Renderer::bounds() const {
    const SceneObject& object = sceneObject();
    auto local = meshBounds(object);
    if (!local) return {object.transform().position(), glm::vec3(0.0f)};
    return transformed(*local, object.transform().localToWorldMatrix());
}

bool Renderer::isVisible() const {
    auto object = sceneObjectPtr();
    // The scene object is checked first because bounds() needs one.
    if (!enabled_ || !object || !object->activeInHierarchy()) return false;
    Bounds box = bounds();
    for (const Camera* camera : Camera::allCameras()) {
        // Layer n is bit n of the mask: layer 3 tests the value 8.
        if (!(camera->cullingMask & (1 << object->layer()))) continue;
        // Projection times view takes world space to clip space, so the frustum can be tested
        // directly against the world box.
        if (Frustum(camera->projectionMatrix() * camera->worldToCameraMatrix()).intersects(box)) return true;
    }
    return false;
}

glm::mat4 Renderer::localToWorldMatrix() const { return transform().localToWorldMatrix(); }
glm::mat4 Renderer::worldToLocalMatrix() const { return transform().worldToLocalMatrix(); }

void Renderer::setShadowCastingMode(ShadowCastingMode mode) {
    using M = ShadowCastingMode;
    assignMode(shadowCastingMode_, mode, {M::Off, M::On, M::TwoSided, M::ShadowsOnly}, "shadow casting mode");
}

void Renderer::setMotionVectorGenerationMode(MotionVectorGenerationMode mode) {
    using M = MotionVectorGenerationMode;
    assignMode(motionVectors_, mode, {M::Camera, M::Object, M::ForceNoMotion}, "motion vector generation mode");
}

void Renderer::setLightProbeUsage(LightProbeUsage usage) {
    using U = LightProbeUsage;
    // The values have a gap: 3 is refused although 4 is valid.
    assignMode(lightProbeUsage_, usage, {U::Off, U::BlendProbes, U::UseProxyVolume, U::CustomProvided},
               "light probe usage");
}

void Renderer::setReflectionProbeUsage(ReflectionProbeUsage usage) {
    using U = ReflectionProbeUsage;
    assignMode(reflectionProbeUsage_, usage, {U::Off, U::BlendProbes, U::BlendProbesAndSkybox, U::Simple},
               "reflection probe usage");
}

void Renderer::setSortingLayerID(int id) {
    if (!SortingLayer::nameOf(id)) throw std::invalid_argument(fmt::format("no sorting layer has the id {}", id));
    sortingLayerId_ = id;
}

// Falls back to "Default" when the table no longer knows the stored id.
std::string Renderer::sortingLayerName() const { return SortingLayer::nameOf(sortingLayerId_).value_or("Default"); }

void Renderer::setSortingLayerName(std::string_view name) {
    auto id = SortingLayer::idOf(name);
    if (!id) throw std::invalid_argument(fmt::format("no sorting layer is named \"{}\"", name));
    sortingLayerId_ = *id;
}

std::shared_ptr<Transform> Renderer::probeAnchor() const { return ifAlive(probeAnchor_); }
std::shared_ptr<SceneObject> Renderer::lightProbeProxyVolumeOverride() const { return ifAlive(proxyVolume_); }

void Renderer::checkMaterialIndex(int index) const {
    // Refusing -1 here also keeps callers with an index away from the kWholeRenderer entry.
    if (index < 0 || index >= static_cast<int>(materials_.size()))
        throw std::out_of_range(
            fmt::format("material index {} is outside the renderer's {} materials", index, materials_.size()));
}

void Renderer::setPropertyBlock(const MaterialPropertyBlock* block, int materialIndex) {
    checkMaterialIndex(materialIndex);
    storeBlock(materialIndex, block);
}

void Renderer::getPropertyBlock(MaterialPropertyBlock& into, int materialIndex) const {
    checkMaterialIndex(materialIndex);
    loadBlock(materialIndex, into);
}

void Renderer::storeBlock(int index, const MaterialPropertyBlock* block) {
    // Empty blocks are never stored, so hasPropertyBlock() only needs to look at whether the map
    // is empty.
    if (block && !block->isEmpty())
        blocks_[index] = *block;
    else
        blocks_.erase(index);
}

void Renderer::loadBlock(int index, MaterialPropertyBlock& into) const {
    auto it = blocks_.find(index);
    // Replaces all that `into` held; without a stored block it ends up empty rather than keeping
    // its old values.
    into = it != blocks_.end() ? it->second : MaterialPropertyBlock{};
}

// owned_ is left out on purpose of sharing: the copy points at the same materials and makes its
// own on its first materials() call. The probe anchor and proxy volume are likewise the same
// objects, not duplicates. A new setting must be added here, or copies fall back to its default.
void Renderer::copySettingsTo(Renderer& copy) const {
    copy.enabled_ = enabled_;
    copy.materials_ = materials_;
    copy.sortingOrder_ = sortingOrder_;
    copy.sortingLayerId_ = sortingLayerId_;
    copy.shadowCastingMode_ = shadowCastingMode_;
    copy.motionVectors_ = motionVectors_;
    copy.lightProbeUsage_ = lightProbeUsage_;
    copy.reflectionProbeUsage_ = reflectionProbeUsage_;
    copy.probeAnchor_ = probeAnchor_;
    copy.proxyVolume_ = proxyVolume_;
    copy.receiveShadows_ = receiveShadows_;
    copy.renderingLayerMask_ = renderingLayerMask_;
    copy.rendererPriority_ = rendererPriority_;
    copy.allowOcclusionWhenDynamic_ = allowOcclusionWhenDynamic_;
    copy.lightmap_ = lightmap_;
    copy.realtimeLightmap_ = realtimeLightmap_;
}

// Overridden so that the copy is a MeshRenderer; the inherited version would build a plain
// Renderer.
std::shared_ptr<Object> MeshRenderer::copy() const {
    auto renderer = std::make_shared<MeshRenderer>();
    copySettingsTo(*renderer);
    return renderer;
}

std::shared_ptr<Mesh> MeshRenderer::additionalVertexStreams() const { return ifAlive(vertexStreams_); }

}  // namespace orn::engine
