/*
 * Creates cube maps and hands clears and pixel reads to rgba_pixels::Faces, which views the one
 * pixel array as six faces.
 */
#include "engine/render/cubemap.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/rgba_pixels.h"

namespace orn::engine {

std::shared_ptr<Cubemap> Cubemap::create(int size) {
    if (size < 1 || size > kMaxSide)
        throw std::invalid_argument(fmt::format("a cube map side is 1 to {} pixels, not {}", kMaxSide, size));
    auto cubemap = std::make_shared<Cubemap>(ConstructionKey{}, static_cast<uint32_t>(size));
    adopt(cubemap);
    return cubemap;
}

// A side of 2 takes 2 * 2 * 6 * 4 = 96 bytes. Widening to size_t first matters because the largest
// side needs more bytes than 32 bits can count.
Cubemap::Cubemap(ConstructionKey, uint32_t size)
    : Texture("", size, size, std::vector<uint8_t>(std::size_t{size} * size * kFaces * 4)) {}

void Cubemap::clear(glm::vec4 color, int faceMask) {
    rgba_pixels::Faces{width_, height_, kFaces}.fill(pixels_, faceMask, color);
    incrementUpdateCount();
}

glm::vec4 Cubemap::getPixel(int face, int x, int y) const {
    return rgba_pixels::Faces{width_, height_, kFaces}.at(pixels_, face, x, y);
}

}  // namespace orn::engine
