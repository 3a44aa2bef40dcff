/*
 * Lets callers paint a texture held in memory as four bytes a pixel, whatever its format.
 * Single-pixel access wraps its coordinates by the wrap modes, while block access insists on a
 * block inside the image and then goes through the single-pixel methods. Pixel access, apply,
 * resize and PNG export first check the readable flag, because apply may drop the buffer and
 * nothing here sets the flag again.
 */
#include "engine/texture_2d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/png_encoder.h"

namespace orn::engine {

namespace {

// A number that matches no enumerator falls out of the switch to the throw.
TextureFormat formatOf(int format) {
    switch (static_cast<TextureFormat>(format)) {
        case TextureFormat::Alpha8:
        case TextureFormat::RGB24:
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
        case TextureFormat::BGRA32:
            return static_cast<TextureFormat>(format);
    }
    throw std::invalid_argument(fmt::format("texture format {} is not supported (1, 3, 4, 5 or 14)", format));
}

// Rounds to nearest instead of cutting off, so a byte read as a float is written back as the same
// byte. 0.5 gives 127.5 and so 128; 1.7 is clamped to 255.
uint8_t toByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// A coordinate outside 0..size-1 brought inside as the wrap mode says.
int wrapped(int at, int size, TextureWrapMode mode) {
    if (at >= 0 && at < size) return at;
    switch (mode) {
        case TextureWrapMode::Repeat:
            // % keeps the sign of its left side, hence the added size: with size 4, -1 becomes 3.
            return ((at % size) + size) % size;
        case TextureWrapMode::Mirror: {
            int period = 2 * size;
            int in = ((at % period) + period) % period;
            // A period is the image followed by its mirror image: with size 4, 5 gives 7 - 5 = 2,
            // and -1 lands on 7, which gives 0.
            return in < size ? in : period - 1 - in;
        }
        case TextureWrapMode::MirrorOnce:
            // Reflected about the lower edge only: -1 becomes 0 and -3 becomes 2. What still lies
            // past the far edge is clamped below.
            at = at < 0 ? -at - 1 : at;
            break;
        case TextureWrapMode::Clamp:
            break;
    }
    return std::clamp(at, 0, size - 1);
}

}  // namespace

uint32_t Texture2D::checkedSide(int side, const char* which) {
    if (side < 1 || side > kMaxSide)
        throw std::invalid_argument(fmt::format("a texture {} is 1 to {} pixels, not {}", which, kMaxSide, side));
    return static_cast<uint32_t>(side);
}

// Counts the levels from the larger side halved down to 1: 256 x 64 gives bit_width(256) = 9.
int Texture2D::mipmapCountFor(uint32_t width, uint32_t height, bool mipChain) {
    return mipChain ? std::bit_width(std::max(width, height)) : 1;
}

std::shared_ptr<Texture2D> Texture2D::create(int width, int height, int format, bool mipChain) {
    // Sides and format are checked before adopt, so a refused call puts nothing in the object
    // table.
    uint32_t w = checkedSide(width, "width"), h = checkedSide(height, "height");
    auto texture = std::make_shared<Texture2D>(ConstructionKey{}, w, h, formatOf(format), mipChain);
    adopt(texture);
    return texture;
}

Texture2D::Texture2D(ConstructionKey, uint32_t width, uint32_t height, TextureFormat format, bool mipChain)
    : Texture("", width, height, std::vector<uint8_t>(std::size_t{width} * height * 4)),
      format_(format),
      mipChain_(mipChain),
      mipmapCount_(mipmapCountFor(width, height, mipChain)) {}

void Texture2D::requireReadable() const {
    if (!readable_) throw std::runtime_error(fmt::format("texture '{}' is not readable", name()));
}

// Byte offset of the pixel after wrapping: in a 4 x 4 Repeat texture (-1, 1) becomes (3, 1), at (1
// * 4 + 3) * 4 = 28.
std::size_t Texture2D::offsetOf(int x, int y) const {
    int wx = wrapped(x, static_cast<int>(width_), wrapModeU());
    int wy = wrapped(y, static_cast<int>(height_), wrapModeV());
    return (std::size_t(wy) * width_ + std::size_t(wx)) * 4;
}

void Texture2D::checkBlock(int x, int y, int blockWidth, int blockHeight) const {
    // The sums are 64-bit because x + blockWidth could overflow an int. An empty block passes,
    // even right at the far edge.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || int64_t{x} + blockWidth > int64_t{width_} ||
        int64_t{y} + blockHeight > int64_t{height_})
        throw std::invalid_argument(fmt::format("the block {}, {}, {} x {} is outside the {} x {} texture", x, y,
                                                blockWidth, blockHeight, width_, height_));
}

glm::vec4 Texture2D::getPixel(int x, int y) const {
    requireReadable();
    const uint8_t* p = pixels_.data() + offsetOf(x, y);
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::setPixel(int x, int y, glm::vec4 color) {
    requireReadable();
    // The format keeps only its channels; the others read back as full.
    if (format_ == TextureFormat::Alpha8) color = glm::vec4(1, 1, 1, color.a);
    if (format_ == TextureFormat::RGB24) color.a = 1;
    uint8_t* p = pixels_.data() + offsetOf(x, y);
    for (int i = 0; i < 4; ++i) p[i] = toByte(color[i]);
}

std::vector<glm::vec4> Texture2D::getPixels(int x, int y, int blockWidth, int blockHeight) const {
    requireReadable();
    checkBlock(x, y, blockWidth, blockHeight);
    std::vector<glm::vec4> out;
    out.reserve(std::size_t(blockWidth) * blockHeight);
    for (int row = y; row < y + blockHeight; ++row)
        for (int column = x; column < x + blockWidth; ++column) out.push_back(getPixel(column, row));
    return out;
}

void Texture2D::setPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<glm::vec4>& colors) {
    requireReadable();
    checkBlock(x, y, blockWidth, blockHeight);
    // Checked before the first write, so a wrong count leaves the pixels untouched.
    if (colors.size() != std::size_t(blockWidth) * blockHeight)
        throw std::invalid_argument(
            fmt::format("{} colours for a block of {} x {} pixels", colors.size(), blockWidth, blockHeight));
    std::size_t next = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int column = x; column < x + blockWidth; ++column) setPixel(column, row, colors[next++]);
}

void Texture2D::apply(bool /*updateMipmaps: one level is kept headless*/, bool makeNoLongerReadable) {
    requireReadable();
    incrementUpdateCount();
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_.clear();
        // clear alone would keep the buffer's capacity allocated.
        pixels_.shrink_to_fit();
    }
}

void Texture2D::resize(int width, int height) {
    requireReadable();
    width_ = checkedSide(width, "width");
    height_ = checkedSide(height, "height");
    pixels_.assign(std::size_t{width_} * height_ * 4, 0);
    mipmapCount_ = mipmapCountFor(width_, height_, mipChain_);
}

std::vector<uint8_t> Texture2D::encodeToPng() const {
    requireReadable();
    std::vector<uint8_t> topFirst;
    topFirst.reserve(pixels_.size());
    std::size_t rowBytes = std::size_t{width_} * 4;
    // Storage starts at the bottom row, so rows are copied last to first. The decrement sits in
    // the test because an unsigned row cannot go below 0: a height of 3 visits 2, 1, 0.
    for (uint32_t row = height_; row-- > 0;)
        topFirst.insert(topFirst.end(), pixels_.begin() + row * rowBytes, pixels_.begin() + (row + 1) * rowBytes);
    return encodePng(width_, height_, topFirst);
}

}  // namespace orn::engine
