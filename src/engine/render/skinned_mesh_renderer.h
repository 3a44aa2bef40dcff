#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/renderer.h"

namespace orn::engine {

class Mesh;
class Transform;

// Draws its own mesh deformed by a skeleton: the bone transforms, in the mesh's bone order.
class SkinnedMeshRenderer : public Renderer {
public:
    std::string_view typeName() const override { return "SkinnedMeshRenderer"; }
    std::shared_ptr<Object> copy() const override;

    std::shared_ptr<Mesh> sharedMesh;
    std::vector<std::shared_ptr<Transform>> bones;
};

}  // namespace orn::engine
