/*
 * Copies a skinned renderer: the clone gets its own bone list but shares the mesh and Transform
 * objects.
 */
#include "engine/render/skinned_mesh_renderer.h"

namespace orn::engine {

std::shared_ptr<Object> SkinnedMeshRenderer::copy() const {
    auto renderer = std::make_shared<SkinnedMeshRenderer>();
    copySettingsTo(*renderer);
    renderer->sharedMesh = sharedMesh;
    renderer->bones = bones;
    return renderer;
}

}  // namespace orn::engine
