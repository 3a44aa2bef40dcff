#pragma once

#include <glm/glm.hpp>

namespace orn::engine {

// The engine's vector ==: equal when less than 1e-5 apart, so rounding noise compares equal.
inline bool approximatelyEqual(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace orn::engine
