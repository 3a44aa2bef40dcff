/*
 * Keeps one process-wide list of triangles and answers nearest-point queries against it.
 * addTriangles() appends checked batches, and samplePosition() walks the whole list, measuring
 * each triangle whose area is in the mask. Entry t of areas belongs to indices 3t to 3t + 2, so
 * the two arrays must grow together.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/render/triangle_indices.h"

namespace orn::engine {

namespace {

NavMesh::Triangulation& mesh() {
    static NavMesh::Triangulation triangles;
    return triangles;
}

// Projects p onto the line through a and b and clamps the fraction to the segment; when a and b
// coincide there is no length to divide by, so a is the answer.
glm::vec3 closestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    return length2 > 0 ? a + ab * std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : a;
}

// The nearest of three points to p.
glm::vec3 nearest(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const float da = glm::distance(p, a), db = glm::distance(p, b), dc = glm::distance(p, c);
    return da <= db && da <= dc ? a : (db <= dc ? b : c);
}

// The point of triangle abc nearest to p, by the region of the triangle's plane that p
// projects into (vertex, edge or face).
glm::vec3 closestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The fraction along ab comes from two dot products: with a at x = 0, b at x = 4 and p at x =
    // 1, d1 is 4 and d3 is -12, giving 4 / 16 = 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float area = va + vb + vc;
    if (!(area > 0))  // a degenerate triangle is its edges
        return nearest(p, closestOnSegment(p, a, b), closestOnSegment(p, b, c), closestOnSegment(p, c, a));
    const float denominator = 1.0f / area;
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace

bool NavMesh::addTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int32_t>& indices, int area) {
    // Everything is checked before the shared mesh is touched, so a refused batch leaves it as it
    // was.
    const std::string fault = area < 0 || area > 31 ? fmt::format("area {} is outside 0..31", area)
                                                    : triangleIndicesFault(indices, vertices.size());
    if (!fault.empty()) {
        Log::error("NavMesh: triangles refused, " + fault);
        return false;
    }
    Triangulation& m = mesh();
    // Indices arrive relative to their own batch: with 4 vertices already stored, an incoming
    // index 2 is stored as 6.
    const auto base = static_cast<int32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), vertices.begin(), vertices.end());
    for (int32_t index : indices) m.indices.push_back(base + index);
    m.areas.insert(m.areas.end(), indices.size() / 3, area);
    return true;
}

void NavMesh::clear() { mesh() = Triangulation{}; }

std::optional<NavMesh::Hit> NavMesh::samplePosition(const glm::vec3& source, float maxDistance, int32_t areaMask) {
    if (!(maxDistance >= 0)) return std::nullopt;
    const Triangulation& m = mesh();
    std::optional<Hit> best;
    for (std::size_t t = 0; t < m.areas.size(); ++t) {
        // Area 31 lands on the sign bit, hence the unsigned shift; AllAreas (-1) has that bit set
        // too.
        const int32_t bit = static_cast<int32_t>(1u << m.areas[t]);
        if (!(areaMask & bit)) continue;
        const glm::vec3 point = closestOnTriangle(source, m.vertices[static_cast<std::size_t>(m.indices[3 * t])],
                                                  m.vertices[static_cast<std::size_t>(m.indices[3 * t + 1])],
                                                  m.vertices[static_cast<std::size_t>(m.indices[3 * t + 2])]);
        const float distance = glm::distance(source, point);
        // The limit is inclusive, and on equal distances the triangle added first stays the
        // answer.
        if (distance <= maxDistance && (!best || distance < best->distance)) best = Hit{point, distance, bit};
    }
    return best;
}

// Returns a copy, so the caller's arrays do not change with later additions.
NavMesh::Triangulation NavMesh::calculateTriangulation() { return mesh(); }

}  // namespace orn::engine
