/*
 * Dresses a skinned-mesh renderer as one body part: bone names are looked up in a table, then the
 * bones, mesh and material values are handed over. The collector overload only fetches its table
 * and passes it to the other one.
 */
#include "scene/resource_container.h"

#include <stdexcept>

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "scene/bone_collector.h"

namespace orn::scene {

std::shared_ptr<engine::Object> ResourceContainer::copy() const {
    // mesh and texture are not among the declared scene fields, so they are assigned by hand and
    // shared with the original. `bones` is not assigned here, as ApplyToRenderer fills it.
    auto made = engine::SceneFields::copyOf(*this);
    made->mesh = mesh;
    made->texture = texture;
    return made;
}

bool ResourceContainer::ApplyToRenderer(const std::shared_ptr<engine::SkinnedMeshRenderer>& smr,
                                        const BoneTable* dicSkeleton) {
    if (!smr || !dicSkeleton) return false;
    // Resolving into a local list first lets a missing name throw before `bones` or the renderer
    // is touched. Entry i belongs to skeleton name i.
    std::vector<std::shared_ptr<engine::Transform>> found;
    found.reserve(skeleton.size());
    for (const auto& name : skeleton) {
        auto bone = dicSkeleton->find(name);
        if (bone == dicSkeleton->end())
            throw std::invalid_argument("ResourceContainer: the skeleton has no bone '" + name + "'");
        found.push_back(bone->second);
    }
    if (!bones || bones->size() != skeleton.size()) bones.emplace(skeleton.size());
    std::copy(found.begin(), found.end(), bones->begin());
    smr->bones = *bones;
    smr->sharedMesh = mesh;
    const auto& own = smr->materials();
    // Only the first material receives the texture and colours; a renderer without materials still
    // gets its bones and mesh.
    if (!own.empty()) {
        auto& material = *own.front();
        material.setTexture("_MainTex", texture);
        material.setColor("_Ambient", ambient);
        material.setColor("_Diffuse", diffuse);
        material.setColor("_Sky", sky);
    }
    return true;
}

bool ResourceContainer::ApplyToRenderer(const std::shared_ptr<engine::SkinnedMeshRenderer>& smr,
                                        const std::shared_ptr<BoneCollector>& collector) {
    if (!smr || !collector) return false;
    return ApplyToRenderer(smr, &collector->boneDic());
}

}  // namespace orn::scene
