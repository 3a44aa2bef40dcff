#pragma once

#include <cstdint>
#include <vector>

namespace orn::engine {

// RGBA images, 4 bytes a pixel, row by row from the bottom.

// The next mip level: each pixel the average of the 2 x 2 block above it (of the pair
// when a side is already 1), width and height halved down to 1.
std::vector<uint8_t> halvedImage(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height);

// The image at another size, each pixel taken from the nearest source pixel.
std::vector<uint8_t> pointSampledImage(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height,
                                       uint32_t toWidth, uint32_t toHeight);

}  // namespace orn::engine
