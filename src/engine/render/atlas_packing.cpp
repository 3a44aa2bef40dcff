/*
 * Packs rectangles row by row: a list of indices is sorted by height, and the corners are stored
 * through those indices, so the answer keeps the caller's order.
 */
#include "engine/render/atlas_packing.h"

#include <algorithm>
#include <numeric>

namespace orn::engine {

std::optional<std::vector<glm::ivec2>> packShelves(const std::vector<glm::ivec2>& sizes, int padding, int width,
                                                   int height) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a].y > sizes[b].y; });
    std::vector<glm::ivec2> corners(sizes.size());
    // 64 bits: sizes and padding come from scripts.
    int64_t x = 0, y = 0, shelfHeight = 0;
    for (std::size_t i : order) {
        glm::ivec2 size = sizes[i];
        if (size.x > width || size.y > height) return std::nullopt;
        // Padding counts between neighbours, not at the right edge. With width 10 and padding 1, a
        // 6x4 leaves x at 7; a 4x3 would reach 11, so it opens a shelf at y = 4 + 1 = 5.
        if (x > 0 && x + size.x > width) {
            y += shelfHeight + padding;
            x = 0;
            shelfHeight = 0;
        }
        if (y + size.y > height) return std::nullopt;
        corners[i] = {static_cast<int>(x), static_cast<int>(y)};
        x += size.x + padding;
        shelfHeight = std::max<int64_t>(shelfHeight, size.y);
    }
    return corners;
}

}  // namespace orn::engine
