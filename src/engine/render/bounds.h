#pragma once

#include <glm/glm.hpp>

namespace orn::engine {

// An axis-aligned box: its centre and half its size on each axis.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds fromCenterAndSize(const glm::vec3& center, const glm::vec3& size) { return {center, size * 0.5f}; }
    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    // Grows the box to hold `point`.
    void encapsulate(const glm::vec3& point) {
        glm::vec3 lo = glm::min(min(), point), hi = glm::max(max(), point);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    bool contains(const glm::vec3& point) const {
        return glm::all(glm::greaterThanEqual(point, min())) && glm::all(glm::lessThanEqual(point, max()));
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace orn::engine
