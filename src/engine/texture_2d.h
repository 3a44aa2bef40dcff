#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/texture.h"

namespace orn::engine {

// The layouts a 2D texture may be made with. Pixels are kept as RGBA either way; the
// layout decides which channels a written colour keeps.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, BGRA32 = 14 };

// A 2D texture that scripts make and paint: pixel reads and writes on its readable copy,
// Apply to hand the new contents on, PNG export. Pixel (0, 0) is the bottom-left corner;
// reads and writes outside the image wrap as wrapModeU/V say.
class Texture2D : public Texture {
    struct ConstructionKey {};

public:
    static constexpr int kMaxSide = 16384;

    // Already in the object table, all pixels transparent black. Throws
    // std::invalid_argument for a side outside 1..kMaxSide or an unknown format.
    static std::shared_ptr<Texture2D> create(int width, int height, int format = 4, bool mipChain = true);

    Texture2D(ConstructionKey, uint32_t width, uint32_t height, TextureFormat format, bool mipChain);

    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipmapCount_; }
    bool isReadable() const override { return readable_; }

    glm::vec4 getPixel(int x, int y) const;
    void setPixel(int x, int y, glm::vec4 color);
    // Row by row from the bottom; a block must lie inside the image.
    std::vector<glm::vec4> getPixels() const { return getPixels(0, 0, width_, height_); }
    std::vector<glm::vec4> getPixels(int x, int y, int blockWidth, int blockHeight) const;
    void setPixels(const std::vector<glm::vec4>& colors) { setPixels(0, 0, width_, height_, colors); }
    void setPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<glm::vec4>& colors);
    // Hands the painted pixels on; makeNoLongerReadable drops the readable copy for good.
    void apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size, all pixels transparent black; the same bounds as create.
    void resize(int width, int height);
    // The pixels as a PNG file (8-bit RGBA, top row first).
    std::vector<uint8_t> encodeToPng() const;

private:
    static uint32_t checkedSide(int side, const char* which);
    static int mipmapCountFor(uint32_t width, uint32_t height, bool mipChain);
    void requireReadable() const;
    std::size_t offsetOf(int x, int y) const;
    void checkBlock(int x, int y, int blockWidth, int blockHeight) const;

    TextureFormat format_;
    bool mipChain_;
    int mipmapCount_;
    bool readable_ = true;
};

}  // namespace orn::engine
