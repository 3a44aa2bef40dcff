#pragma once

#include <cstdint>
#include <vector>

namespace orn::engine {

// An 8-bit RGBA PNG file of width x height pixels, rows top first. Throws
// std::runtime_error when the encoder fails.
std::vector<uint8_t> encodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgbaTopFirst);

}  // namespace orn::engine
