#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace orn::engine::rgba_pixels {

// Pixels as 8-bit RGBA, four bytes each.
inline uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

inline void fill(std::vector<uint8_t>& pixels, std::size_t first, std::size_t count, glm::vec4 color) {
    const uint8_t rgba[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (std::size_t i = first; i < first + count; ++i) std::copy(rgba, rgba + 4, pixels.begin() + i * 4);
}

inline glm::vec4 at(const std::vector<uint8_t>& pixels, std::size_t index) {
    const uint8_t* p = pixels.data() + index * 4;
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Images of width x height pixels, faceCount of them one after the other.
struct Faces {
    uint32_t width, height;
    int faceCount;

    std::size_t faceSize() const { return std::size_t{width} * height; }
    std::size_t total() const { return faceSize() * static_cast<std::size_t>(faceCount); }
    // Fills the faces whose bit is set in faceMask.
    void fill(std::vector<uint8_t>& pixels, int faceMask, glm::vec4 color) const {
        for (int face = 0; face < faceCount; ++face)
            if (faceMask & (1 << face)) rgba_pixels::fill(pixels, faceSize() * face, faceSize(), color);
    }
    // Throws std::out_of_range outside the faces.
    glm::vec4 at(const std::vector<uint8_t>& pixels, int face, int x, int y) const;
};

}  // namespace orn::engine::rgba_pixels
