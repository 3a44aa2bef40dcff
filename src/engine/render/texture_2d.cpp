/*
 * Keeps a 2D texture as four RGBA bytes a pixel whatever its format, so the format only decides
 * which channels survive a write and how raw data is laid out. create() and decode() build
 * textures whose storage reshape() sizes; block reads and writes pass checkBlock(), and writes go
 * through stored(). Writing a level leaves the other levels alone until apply() rebuilds them from
 * the base. apply() can also drop the pixels, after which requireReadable() refuses further access
 * to them.
 */
#include "engine/render/texture_2d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/bundles/little_endian.h"
#include "engine/render/image_resampling.h"
#include "engine/render/png_encoder.h"
#include "engine/render/texture_settings.h"

namespace orn::engine {

namespace {

// Turns a caller's number into a format that create() and resize() accept. The DXT formats are
// refused here; a texture gets one through compress().
TextureFormat formatOf(int format) {
    switch (static_cast<TextureFormat>(format)) {
        case TextureFormat::Alpha8:
        case TextureFormat::RGB24:
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
        case TextureFormat::BGRA32:
            return static_cast<TextureFormat>(format);
        case TextureFormat::DXT1:
        case TextureFormat::DXT5:
            break;
    }
    throw std::invalid_argument(fmt::format("texture format {} is not supported (1, 3, 4, 5 or 14)", format));
}

// The channels of one pixel of raw data, in their order.
std::string_view rawLayout(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8:
            return "a";
        case TextureFormat::RGB24:
            return "rgb";
        case TextureFormat::ARGB32:
            return "argb";
        case TextureFormat::BGRA32:
            return "bgra";
        case TextureFormat::RGBA32:
        // DXT textures hold plain RGBA bytes here, so their raw data is four bytes a pixel too.
        case TextureFormat::DXT1:
        case TextureFormat::DXT5:
            break;
    }
    return "rgba";
}

int channelIndex(char channel) { return channel == 'r' ? 0 : channel == 'g' ? 1 : channel == 'b' ? 2 : 3; }

// Clamps before scaling so the result fits a byte, and rounds to nearest: 0.5 gives 127.5 and so
// 128.
uint8_t toByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }
Color32 toColor32(glm::vec4 c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }
glm::vec4 toColor(Color32 c) { return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f; }

// The offset counts bytes, not pixels, so callers multiply the pixel index by 4.
Color32 colorAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return {bytes[offset], bytes[offset + 1], bytes[offset + 2], bytes[offset + 3]};
}

// A coordinate outside 0..size-1 brought inside as the wrap mode says.
int wrapped(int at, int size, TextureWrapMode mode) {
    if (at >= 0 && at < size) return at;
    switch (mode) {
        case TextureWrapMode::Repeat:
            // % keeps the sign of a negative coordinate, hence the added size: with size 4, -1
            // gives -1, then 3.
            return ((at % size) + size) % size;
        case TextureWrapMode::Mirror: {
            // One period is the image followed by its mirror image. With size 4, coordinate 4
            // folds to 7 - 4 = 3, and -1 becomes 7 and then 0.
            int period = 2 * size;
            int in = ((at % period) + period) % period;
            return in < size ? in : period - 1 - in;
        }
        case TextureWrapMode::MirrorOnce:
            // Reflects once about the left edge, then the clamp below takes over: with size 4, -2
            // gives 1 and -6 gives 5, clamped to 3.
            at = at < 0 ? -at - 1 : at;
            break;
        case TextureWrapMode::Clamp:
            break;
    }
    return std::clamp(at, 0, size - 1);
}

}  // namespace

// Checks the signed value before the cast, since a negative side would turn into a huge unsigned
// one.
uint32_t Texture2D::checkedSide(int side, const char* which) {
    if (side < 1 || side > kMaxSide)
        throw std::invalid_argument(fmt::format("a texture {} is 1 to {} pixels, not {}", which, kMaxSide, side));
    return static_cast<uint32_t>(side);
}

std::shared_ptr<Texture2D> Texture2D::create(int width, int height, int format, bool mipChain) {
    uint32_t w = checkedSide(width, "width"), h = checkedSide(height, "height");
    // Sides and format are all checked before the texture is constructed, so a bad argument throws
    // with nothing adopted.
    auto texture = std::make_shared<Texture2D>(ConstructionKey{}, w, h, formatOf(format), mipChain);
    adopt(texture);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::createWithFlags(int width, int height, int format, int flags) {
    // Any bit besides the two known ones is refused. Crunch is accepted but changes nothing: 65
    // makes the same texture as 1.
    if (flags & ~(kCreateMipChain | kCreateCrunch))
        throw std::invalid_argument(
            fmt::format("texture creation flags {} are not MipChain (1) and Crunch (64)", flags));
    return create(width, height, format, flags & kCreateMipChain);
}

// Bad data is reported through why and a null result instead of an exception; why is left alone on
// success.
std::shared_ptr<Texture2D> Texture2D::decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why) {
    LittleEndianReader reader(bytes);
    uint32_t width = 0, height = 0;
    if (!reader.read(width) || !reader.read(height)) {
        why = "a texture needs its width and height";
        return nullptr;
    }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        why = fmt::format("a texture of {} x {} pixels: each side is 1 to {}", width, height, kMaxSide);
        return nullptr;
    }
    // Multiplied in 64 bits so the product cannot wrap. The match must be exact: a 2 x 2 texture
    // needs 16 bytes after its header, no more and no fewer.
    if (uint64_t{width} * height * 4 != reader.remaining()) {
        why = "the texture's pixels do not match its width and height";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(ConstructionKey{}, width, height, TextureFormat::RGBA32, false);
    texture->setName(std::move(name));
    // Skips the two 4-byte sides. RGBA32 keeps all four channels, so the bytes can be taken as
    // they are without stored().
    texture->pixels_.assign(bytes.begin() + 8, bytes.end());
    adopt(texture);
    return texture;
}

Texture2D::Texture2D(ConstructionKey, uint32_t width, uint32_t height, TextureFormat format, bool mipChain)
    : Texture("", width, height, {}), format_(format), mipChain_(mipChain) {
    // The base class was given no pixels; this allocates them.
    reshape(width, height, format, mipChain);
}

// Discards the old contents and leaves every level zeroed. Callers check the arguments first, as
// nothing is checked here.
void Texture2D::reshape(uint32_t width, uint32_t height, TextureFormat format, bool mipChain) {
    width_ = width;
    height_ = height;
    format_ = format;
    mipChain_ = mipChain;
    // Enough levels to bring the longer side down to 1: 8 x 2 has bit_width(8) = 4 levels, 8 x 2,
    // 4 x 1, 2 x 1 and 1 x 1.
    int count = mipChain ? std::bit_width(std::max(width, height)) : 1;
    levels_.assign(count, {});
    pixels_.assign(std::size_t{width} * height * 4, 0);
    // Starts at 1 because the base level lives in pixels_, leaving levels_[0] empty. levelSize()
    // reads width_ and height_, so they must be set by now.
    for (int l = 1; l < count; ++l) {
        glm::uvec2 size = levelSize(l);
        levels_[l].assign(std::size_t{size.x} * size.y * 4, 0);
    }
    // The old request could lie beyond the new chain.
    requestedMipmapLevel_ = 0;
}

std::size_t Texture2D::memoryBytes() const { return memoryBytesWithout(0); }

std::size_t Texture2D::memoryBytesWithout(int skippedLevels) const {
    // From the sizes: a texture that is no longer readable still takes its memory.
    std::size_t bytes = 0;
    // The clamp keeps at least the smallest level. A full 8 x 8 chain takes 256 + 64 + 16 + 4 =
    // 340 bytes, and 84 with one level skipped.
    for (int l = std::clamp(skippedLevels, 0, mipmapCount() - 1); l < mipmapCount(); ++l) {
        glm::uvec2 size = levelSize(l);
        bytes += std::size_t{size.x} * size.y * 4;
    }
    return bytes;
}

void Texture2D::requireReadable() const {
    if (!readable_) throw std::runtime_error(fmt::format("texture '{}' is not readable", name()));
}

void Texture2D::checkLevel(int mipLevel) const {
    if (mipLevel < 0 || mipLevel >= mipmapCount())
        throw std::invalid_argument(
            fmt::format("texture '{}' has mip levels 0 to {}, not {}", name(), mipmapCount() - 1, mipLevel));
}

glm::uvec2 Texture2D::levelSize(int mipLevel) const {
    // The shorter side reaches zero first and is held at 1. The level must have been checked, as a
    // shift by 32 or more is undefined.
    return {std::max(1u, width_ >> mipLevel), std::max(1u, height_ >> mipLevel)};
}

void Texture2D::checkBlock(int x, int y, int blockWidth, int blockHeight, int mipLevel) const {
    requireReadable();
    checkLevel(mipLevel);
    glm::uvec2 size = levelSize(mipLevel);
    // Added in 64 bits so that a large x plus width cannot overflow. Blocks never wrap, unlike
    // single pixels; an empty block passes, even one starting right at the far edge.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || int64_t{x} + blockWidth > int64_t{size.x} ||
        int64_t{y} + blockHeight > int64_t{size.y})
        throw std::invalid_argument(fmt::format("the block {}, {}, {} x {} is outside the {} x {} texture", x, y,
                                                blockWidth, blockHeight, size.x, size.y));
}

Color32 Texture2D::stored(Color32 color) const {
    // The format keeps only its channels; the others read back as full.
    if (format_ == TextureFormat::Alpha8) color.r = color.g = color.b = 255;
    // compress() turns RGB24 into DXT1, so that format is held to be opaque as well.
    if (format_ == TextureFormat::RGB24 || format_ == TextureFormat::DXT1) color.a = 255;
    return color;
}

// Reads the base level only. Coordinates outside the image are brought in by the wrap modes
// instead of being refused.
glm::vec4 Texture2D::getPixel(int x, int y) const {
    requireReadable();
    int wx = wrapped(x, static_cast<int>(width_), wrapModeU());
    int wy = wrapped(y, static_cast<int>(height_), wrapModeV());
    return toColor(colorAt(pixels_, (std::size_t(wy) * width_ + std::size_t(wx)) * 4));
}

void Texture2D::setPixel(int x, int y, glm::vec4 color) {
    requireReadable();
    int wx = wrapped(x, static_cast<int>(width_), wrapModeU());
    int wy = wrapped(y, static_cast<int>(height_), wrapModeV());
    // The coordinates are already wrapped, so the block check passes, and the shared write path
    // applies the format's channel rule.
    setPixels32(wx, wy, 1, 1, {toColor32(color)});
}

glm::vec4 Texture2D::getPixelBilinear(float u, float v) const {
    if (!std::isfinite(u) || !std::isfinite(v))
        throw std::invalid_argument(fmt::format("a bilinear read at {}, {}: u and v must be finite", u, v));
    // Beyond a billion pixels every wrap mode has long lost the fraction.
    constexpr float kFar = 1e9f;
    // Pixel centres lie at half steps, hence the 0.5: in a 4-wide texture u = 0.5 gives x = 1.5,
    // an even mix of pixels 1 and 2. The clamp must come before the casts below, since converting
    // a float outside int's range is undefined.
    float x = std::clamp(u * float(width_) - 0.5f, -kFar, kFar), y = std::clamp(v * float(height_) - 0.5f, -kFar, kFar);
    float x0 = std::floor(x), y0 = std::floor(y);
    float fx = x - x0, fy = y - y0;
    int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    // Neighbours may fall outside the image and are wrapped by getPixel(). In a 4-wide texture u =
    // 0 mixes pixels -1 and 0, which is 3 and 0 under Repeat but just 0 under Clamp.
    glm::vec4 bottom = glm::mix(getPixel(ix, iy), getPixel(ix + 1, iy), fx);
    glm::vec4 top = glm::mix(getPixel(ix, iy + 1), getPixel(ix + 1, iy + 1), fx);
    return glm::mix(bottom, top, fy);
}

// Returns the block row by row from its bottom row, left to right, the same order setPixels32()
// takes.
std::vector<Color32> Texture2D::getPixels32(int x, int y, int blockWidth, int blockHeight, int mipLevel) const {
    checkBlock(x, y, blockWidth, blockHeight, mipLevel);
    const std::vector<uint8_t>& bytes = level(mipLevel);
    // The level's own width, not the texture's, separates its rows.
    std::size_t rowLength = levelSize(mipLevel).x;
    std::vector<Color32> out;
    out.reserve(std::size_t(blockWidth) * blockHeight);
    for (int row = y; row < y + blockHeight; ++row)
        for (int column = x; column < x + blockWidth; ++column)
            out.push_back(colorAt(bytes, (std::size_t(row) * rowLength + std::size_t(column)) * 4));
    return out;
}

std::vector<Color32> Texture2D::getPixels32(int mipLevel) const {
    // Must precede levelSize(), which shifts by the level; readability is checked by the block
    // overload.
    checkLevel(mipLevel);
    glm::uvec2 size = levelSize(mipLevel);
    return getPixels32(0, 0, static_cast<int>(size.x), static_cast<int>(size.y), mipLevel);
}

void Texture2D::setPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& colors,
                            int mipLevel) {
    checkBlock(x, y, blockWidth, blockHeight, mipLevel);
    // Checked before the first write, so a wrong count leaves the texture unchanged and next
    // cannot run past the colours.
    if (colors.size() != std::size_t(blockWidth) * blockHeight)
        throw std::invalid_argument(
            fmt::format("{} colours for a block of {} x {} pixels", colors.size(), blockWidth, blockHeight));
    std::vector<uint8_t>& bytes = level(mipLevel);
    std::size_t rowLength = levelSize(mipLevel).x, next = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int column = x; column < x + blockWidth; ++column) {
            // Filtering on write lets reads return the bytes directly, with no look at the format.
            Color32 c = stored(colors[next++]);
            uint8_t* p = bytes.data() + (std::size_t(row) * rowLength + std::size_t(column)) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
}

void Texture2D::setPixels32(const std::vector<Color32>& colors, int mipLevel) {
    checkLevel(mipLevel);
    glm::uvec2 size = levelSize(mipLevel);
    setPixels32(0, 0, static_cast<int>(size.x), static_cast<int>(size.y), colors, mipLevel);
}

std::vector<glm::vec4> Texture2D::getPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel) const {
    std::vector<glm::vec4> out;
    // Values come from 8-bit storage, so what was set as 0.5 reads back as 128 / 255, about 0.502.
    for (Color32 c : getPixels32(x, y, blockWidth, blockHeight, mipLevel)) out.push_back(toColor(c));
    return out;
}

std::vector<glm::vec4> Texture2D::getPixels(int mipLevel) const {
    std::vector<glm::vec4> out;
    for (Color32 c : getPixels32(mipLevel)) out.push_back(toColor(c));
    return out;
}

namespace {
std::vector<Color32> toColors32(const std::vector<glm::vec4>& colors) {
    std::vector<Color32> out;
    out.reserve(colors.size());
    for (glm::vec4 c : colors) out.push_back(toColor32(c));
    return out;
}
}  // namespace

void Texture2D::setPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<glm::vec4>& colors,
                          int mipLevel) {
    // Colours are clamped and rounded to bytes before the block and count checks run.
    setPixels32(x, y, blockWidth, blockHeight, toColors32(colors), mipLevel);
}

void Texture2D::setPixels(const std::vector<glm::vec4>& colors, int mipLevel) {
    setPixels32(toColors32(colors), mipLevel);
}

// Writes the levels one after another, largest first and without padding, in the form
// loadRawTextureData() takes back.
std::vector<uint8_t> Texture2D::getRawTextureData() const {
    requireReadable();
    std::string_view layout = rawLayout(format_);
    std::vector<uint8_t> out;
    // memoryBytes() / 4 is the pixel count over all levels: a 2 x 2 RGB24 texture with mipmaps has
    // 4 + 1 pixels, so 15 bytes.
    out.reserve(memoryBytes() / 4 * layout.size());
    for (int l = 0; l < mipmapCount(); ++l) {
        const std::vector<uint8_t>& bytes = level(l);
        for (std::size_t p = 0; p < bytes.size(); p += 4)
            for (char channel : layout) out.push_back(bytes[p + channelIndex(channel)]);
    }
    return out;
}

void Texture2D::loadRawTextureData(const std::vector<uint8_t>& data) {
    requireReadable();
    std::string_view layout = rawLayout(format_);
    std::size_t expected = memoryBytes() / 4 * layout.size();
    if (data.size() != expected)
        throw std::invalid_argument(
            fmt::format("{} bytes of raw data for texture '{}', which takes {}", data.size(), name(), expected));
    std::size_t next = 0;
    for (int l = 0; l < mipmapCount(); ++l) {
        std::vector<uint8_t>& bytes = level(l);
        for (std::size_t p = 0; p < bytes.size(); p += 4) {
            // Channels missing from the layout keep this full value, so Alpha8 data gives white
            // with the alpha read.
            Color32 c{255, 255, 255, 255};
            uint8_t* channels[] = {&c.r, &c.g, &c.b, &c.a};
            // The layout sends each byte to its channel: ARGB32 bytes 10, 20, 30, 40 become a =
            // 10, r = 20, g = 30, b = 40.
            for (char channel : layout) *channels[channelIndex(channel)] = data[next++];
            // Matters for DXT1, whose raw data carries an alpha byte that the format does not
            // keep.
            c = stored(c);
            bytes[p] = c.r, bytes[p + 1] = c.g, bytes[p + 2] = c.b, bytes[p + 3] = c.a;
        }
    }
}

void Texture2D::rebuildMipmaps() {
    // Goes from large to small because each level is made from the one above, which must be
    // finished first. Without a mip chain the loop does nothing.
    for (int l = 1; l < mipmapCount(); ++l) {
        glm::uvec2 above = levelSize(l - 1);
        levels_[l] = halvedImage(level(l - 1), above.x, above.y);
    }
}

void Texture2D::apply(bool updateMipmaps, bool makeNoLongerReadable) {
    requireReadable();
    // Has to come before the pixels are dropped, as the levels are computed from them.
    if (updateMipmaps) rebuildMipmaps();
    incrementUpdateCount();
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_.clear();
        pixels_.shrink_to_fit();
        // Empties the levels but keeps their number. width_, height_ and format_ also stay, so
        // sizes can still be reported.
        levels_.assign(levels_.size(), {});
    }
}

bool Texture2D::resize(int width, int height) { return resize(width, height, static_cast<int>(format_), mipChain_); }

bool Texture2D::resize(int width, int height, int format, bool hasMipMap) {
    requireReadable();
    uint32_t w = checkedSide(width, "width"), h = checkedSide(height, "height");
    // Bad sides or formats throw before reshape() runs, so a refused resize keeps the old pixels.
    // A successful one clears them, even at the same size.
    reshape(w, h, formatOf(format), hasMipMap);
    return true;
}

// Only the format changes, and with it which channels later writes keep; the stored bytes stay as
// they are. Alpha8 and already compressed textures are left alone without an error.
void Texture2D::compress(bool /*highQuality: one quality headless*/) {
    requireReadable();
    switch (format_) {
        case TextureFormat::RGB24:
            format_ = TextureFormat::DXT1;
            break;
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
        case TextureFormat::BGRA32:
            format_ = TextureFormat::DXT5;
            break;
        case TextureFormat::Alpha8:
        case TextureFormat::DXT1:
        case TextureFormat::DXT5:
            break;
    }
}

void Texture2D::setRequestedMipmapLevel(int level) {
    checkLevel(level);
    requestedMipmapLevel_ = level;
}

int Texture2D::desiredMipmapLevel() const {
    // A request for level 0 counts as none, so the global limit then decides. With 4 levels, a
    // limit of 2 gives level 2 and a limit of 9 gives 3.
    if (requestedMipmapLevel_ > 0) return requestedMipmapLevel_;
    return std::clamp(TextureSettings::masterTextureLimit(), 0, mipmapCount() - 1);
}

std::vector<uint8_t> Texture2D::encodeToPng() const {
    requireReadable();
    std::vector<uint8_t> topFirst;
    topFirst.reserve(pixels_.size());
    std::size_t rowBytes = std::size_t{width_} * 4;
    // Rows are stored bottom first but PNG starts at the top, so they are copied in reverse. The
    // test runs before the decrement, so the unsigned counter ends after row 0: a height of 2
    // copies row 1, then row 0.
    for (uint32_t row = height_; row-- > 0;)
        topFirst.insert(topFirst.end(), pixels_.begin() + row * rowBytes, pixels_.begin() + (row + 1) * rowBytes);
    return encodePng(width_, height_, topFirst);
}

}  // namespace orn::engine
