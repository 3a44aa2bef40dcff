/*
 * Creates render textures and keeps their CPU pixels, which change only by clearing or by a change
 * of dimension. Sizes are checked before construction, and pixel access goes through a face layout
 * rebuilt from the current sides and face count on each call.
 */
#include "engine/render/render_texture.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/rgba_pixels.h"

namespace orn::engine {

namespace {

uint32_t checkedSide(int side, const char* which) {
    // Checked while still signed: a negative side would turn into a huge unsigned one.
    if (side < 1 || side > RenderTexture::kMaxSide)
        throw std::invalid_argument(
            fmt::format("a render texture {} is 1 to {} pixels, not {}", which, RenderTexture::kMaxSide, side));
    return static_cast<uint32_t>(side);
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, int depth) {
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        throw std::invalid_argument(fmt::format("a render texture depth is 0, 16, 24 or 32 bits, not {}", depth));
    auto texture = std::make_shared<RenderTexture>(ConstructionKey{}, checkedSide(width, "width"),
                                                   checkedSide(height, "height"), depth);
    adopt(texture);
    return texture;
}

RenderTexture::RenderTexture(ConstructionKey, uint32_t width, uint32_t height, int depth)
    : Texture("", width, height, std::vector<uint8_t>(std::size_t{width} * height * 4)), depth_(depth) {}

void RenderTexture::setDimension(int dimension) {
    if (dimension != static_cast<int>(Dimension::Tex2D) && dimension != static_cast<int>(Dimension::Cube))
        throw std::invalid_argument(fmt::format("a render texture dimension is 2 (2D) or 4 (cube), not {}", dimension));
    auto wanted = static_cast<Dimension>(dimension);
    // Both checks come before any change, so a refused dimension leaves the texture as it was.
    if (wanted == Dimension::Cube && width_ != height_)
        throw std::invalid_argument(fmt::format("a cube render texture is square, not {} x {}", width_, height_));
    dimension_ = wanted;
    // faceCount() reads dimension_, so this must follow the assignment. A 4 x 4 cube gets 6 * 16 *
    // 4 = 384 bytes. Old pixels are dropped, even when the dimension stays the same.
    pixels_.assign(rgba_pixels::Faces{width_, height_, faceCount()}.total() * 4, 0);
}

void RenderTexture::clear(glm::vec4 color, int faceMask) {
    rgba_pixels::Faces{width_, height_, faceCount()}.fill(pixels_, faceMask, color);
    // Marks the pixels as changed, even when faceMask picks no face.
    incrementUpdateCount();
}

glm::vec4 RenderTexture::getPixel(int x, int y, int face) const {
    return rgba_pixels::Faces{width_, height_, faceCount()}.at(pixels_, face, x, y);
}

}  // namespace orn::engine
