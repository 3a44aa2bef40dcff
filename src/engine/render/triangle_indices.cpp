/*
 * Checks an index list for whole triples first and vertex range second, and reports the first of
 * these to fail as text; an empty list passes.
 */
#include "engine/render/triangle_indices.h"

#include <algorithm>

#include <fmt/format.h>

namespace orn::engine {

std::string triangleIndicesFault(const std::vector<int32_t>& indices, std::size_t vertexCount) {
    if (indices.size() % 3 != 0) return fmt::format("{} indices do not make whole triangles", indices.size());
    // With 4 vertices, index 3 passes and 4 or -1 fails.
    const bool inside = std::ranges::all_of(
        indices, [vertexCount](int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < vertexCount; });
    return inside ? std::string() : fmt::format("an index lies outside the {} vertices", vertexCount);
}

}  // namespace orn::engine
