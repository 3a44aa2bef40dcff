#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/host_object.h"

namespace orn::engine {

class Mesh;

// One entry of a mesh combination: which mesh (and sub-mesh) goes in, and where.
struct CombineInstance : HostObject {
    std::shared_ptr<Mesh> mesh;
    int subMeshIndex = 0;
    glm::mat4 transform{1.0f};  // local-to-world of the entry's geometry
};

}  // namespace orn::engine
