#pragma once

#include <glm/glm.hpp>

namespace orn::engine {

// A half line from origin along direction (of length 1 when made by a camera).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace orn::engine
