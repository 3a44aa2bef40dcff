#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace orn::engine {

// The walkable surface of the loaded scene: triangles, each in one area (0..31).
// Queries take an area mask (bit n set: area n counts). Main thread only.
class NavMesh {
public:
    static constexpr int32_t AllAreas = -1;

    struct Hit {
        glm::vec3 position;
        float distance;
        int32_t mask;  // the bit of the area the point lies in
    };

    struct Triangulation {
        std::vector<glm::vec3> vertices;
        std::vector<int32_t> indices;  // three per triangle
        std::vector<int32_t> areas;    // one per triangle
    };

    // Adds the triangles (index triples into vertices) in one area. Refused (logged,
    // false) when an index is out of range, the count is not a multiple of 3 or the
    // area is outside 0..31.
    static bool addTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int32_t>& indices, int area);
    static void clear();

    // The point of the mesh nearest to source within maxDistance, among the areas of
    // areaMask; nullopt when there is none (or maxDistance is negative or not a number).
    static std::optional<Hit> samplePosition(const glm::vec3& source, float maxDistance, int32_t areaMask);
    static Triangulation calculateTriangulation();
};

}  // namespace orn::engine
