#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/bounds.h"

namespace orn::engine {

// The six planes of a view volume, taken from a world-to-clip matrix; each plane's normal
// points inwards, so a point inside is on the positive side of all six.
class Frustum {
public:
    explicit Frustum(const glm::mat4& worldToClip);

    // Whether any part of the box lies inside (a box of zero size is a point).
    bool intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace orn::engine
