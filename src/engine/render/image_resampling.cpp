/*
 * Shrinks or resizes RGBA byte images into a new buffer, leaving the source unchanged. One
 * function averages blocks of pixels for mip levels; the other copies whole pixels, so it adds no
 * colour the source lacks.
 */
#include "engine/render/image_resampling.h"

#include <algorithm>

namespace orn::engine {

std::vector<uint8_t> halvedImage(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height) {
    // Halving rounds down: a 5 x 1 image becomes 2 x 1 and reads columns 0 to 3. A side of 1 gets
    // a step of 1, so no second row is read.
    uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    uint32_t stepX = width > 1 ? 2 : 1, stepY = height > 1 ? 2 : 1;
    std::vector<uint8_t> out(std::size_t{w} * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (uint32_t dy = 0; dy < stepY; ++dy)
                    for (uint32_t dx = 0; dx < stepX; ++dx)
                        sum += rgba[((std::size_t{y} * stepY + dy) * width + x * stepX + dx) * 4 + c];
                // Adding half the count rounds to nearest: 0, 0, 1, 1 sums to 2, and (2 + 2) / 4
                // is 1, not 0.
                unsigned count = stepX * stepY;
                out[(std::size_t{y} * w + x) * 4 + c] = static_cast<uint8_t>((sum + count / 2) / count);
            }
    return out;
}

std::vector<uint8_t> pointSampledImage(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height,
                                       uint32_t toWidth, uint32_t toHeight) {
    if (toWidth == width && toHeight == height) return rgba;
    std::vector<uint8_t> out(std::size_t{toWidth} * toHeight * 4);
    for (uint32_t y = 0; y < toHeight; ++y) {
        // Maps the target row's centre to a source row: from 4 rows to 2, (0 + 2) / 2 = 1 and (4 +
        // 2) / 2 = 3.
        std::size_t sy = (std::size_t{y} * height + height / 2) / toHeight;
        sy = std::min<std::size_t>(sy, height - 1);
        for (uint32_t x = 0; x < toWidth; ++x) {
            std::size_t sx = std::min<std::size_t>((std::size_t{x} * width + width / 2) / toWidth, width - 1);
            std::copy_n(rgba.begin() + (sy * width + sx) * 4, 4, out.begin() + (std::size_t{y} * toWidth + x) * 4);
        }
    }
    return out;
}

}  // namespace orn::engine
