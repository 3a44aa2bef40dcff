/*
 * Reads one pixel of a multi-face image, checking face and coordinates first because the free at()
 * indexes the bytes unchecked.
 */
#include "engine/render/rgba_pixels.h"

#include <stdexcept>

#include <fmt/format.h>

namespace orn::engine::rgba_pixels {

glm::vec4 Faces::at(const std::vector<uint8_t>& pixels, int face, int x, int y) const {
    if (face < 0 || face >= faceCount || x < 0 || y < 0 || x >= static_cast<int64_t>(width) ||
        y >= static_cast<int64_t>(height))
        throw std::out_of_range(fmt::format("pixel {}, {} of face {} is outside the {} x {} x {} image", x, y, face,
                                            width, height, faceCount));
    // With 4 x 2 faces, face 1 at 3, 1 is pixel 8 + 4 + 3 = 15.
    return rgba_pixels::at(pixels, faceSize() * face + std::size_t(y) * width + std::size_t(x));
}

}  // namespace orn::engine::rgba_pixels
