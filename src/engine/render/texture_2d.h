#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/color32.h"
#include "engine/render/texture.h"

namespace orn::engine {

// The layouts a 2D texture may be made with. Pixels are kept as RGBA either way; the
// layout decides which channels a written colour keeps and how raw data is laid out.
// The compressed layouts come only from Compress: headless the pixels stay uncompressed
// and readable, and their raw data is RGBA.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, DXT1 = 10, DXT5 = 12, BGRA32 = 14 };

// Flags of the flags constructor; Crunch only matters to imported textures.
enum TextureCreationFlags { kCreateMipChain = 1, kCreateCrunch = 64 };

// A 2D texture that scripts make and paint: pixel reads and writes on its readable copy,
// Apply to hand the new contents on, PNG export. Pixel (0, 0) is the bottom-left corner;
// single-pixel reads and writes outside the image wrap as wrapModeU/V say. With a mip
// chain every level is kept, level l being max(1, size >> l) a side.
class Texture2D : public Texture {
    struct ConstructionKey {};

public:
    static constexpr int kMaxSide = 16384;
    static constexpr int kDefaultAtlasSize = 2048;

    // Already in the object table, all pixels transparent black. Throws
    // std::invalid_argument for a side outside 1..kMaxSide or an unknown format.
    static std::shared_ptr<Texture2D> create(int width, int height, int format = 4, bool mipChain = true);
    static std::shared_ptr<Texture2D> createWithFlags(int width, int height, int format, int flags);
    // A texture from a bundle (the form Texture::encode writes): RGBA32 without a mip chain,
    // readable. nullptr with why filled when the bytes are not that form or a side is not
    // 1..kMaxSide.
    static std::shared_ptr<Texture2D> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);
    // A texture over a native handle (Texture::nativeTexturePtr): the pixels of the
    // texture owning it, sampled to this size, or transparent black for a handle no
    // texture owns. Throws std::invalid_argument for a null handle.
    static std::shared_ptr<Texture2D> createExternal(int width, int height, int format, bool mipChain,
                                                     double nativeTex);
    // Moves this texture over another native handle, as createExternal does.
    void updateExternal(double nativeTex);

    Texture2D(ConstructionKey, uint32_t width, uint32_t height, TextureFormat format, bool mipChain);

    TextureFormat format() const { return format_; }
    int mipmapCount() const { return static_cast<int>(levels_.size()); }
    bool isReadable() const override { return readable_; }
    std::size_t memoryBytes() const override;
    std::size_t memoryBytesWithout(int skippedLevels) const override;

    glm::vec4 getPixel(int x, int y) const;
    void setPixel(int x, int y, glm::vec4 color);
    // u, v in 0..1 across the image, filtered between the four nearest pixels; outside it
    // wraps as wrapModeU/V say.
    glm::vec4 getPixelBilinear(float u, float v) const;
    // Row by row from the bottom; a block must lie inside the mip level.
    std::vector<glm::vec4> getPixels(int mipLevel = 0) const;
    std::vector<glm::vec4> getPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel = 0) const;
    void setPixels(const std::vector<glm::vec4>& colors, int mipLevel = 0);
    void setPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<glm::vec4>& colors,
                   int mipLevel = 0);
    std::vector<Color32> getPixels32(int mipLevel = 0) const;
    std::vector<Color32> getPixels32(int x, int y, int blockWidth, int blockHeight, int mipLevel = 0) const;
    void setPixels32(const std::vector<Color32>& colors, int mipLevel = 0);
    void setPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& colors,
                     int mipLevel = 0);

    // Every mip level in the format's layout, level 0 first.
    std::vector<uint8_t> getRawTextureData() const;
    // The reverse; throws std::invalid_argument unless data is exactly that long.
    void loadRawTextureData(const std::vector<uint8_t>& data);

    // Hands the painted pixels on, first remaking levels 1 and up from level 0 by box
    // filtering when updateMipmaps; makeNoLongerReadable drops the readable copy for good.
    void apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size (and format and mip chain), all pixels transparent black; the same bounds as create.
    bool resize(int width, int height);
    bool resize(int width, int height, int format, bool hasMipMap);
    // The compressed layout of an RGB or RGBA texture (DXT1, DXT5); others stay as they are.
    void compress(bool highQuality);
    // Copies the screen's sourceRect (x, y, width, height in pixels) to the block at
    // destX, destY. The screen holds the main camera's background colour inside its
    // viewport and black elsewhere. Both must lie inside: std::invalid_argument otherwise.
    void readPixels(glm::vec4 sourceRect, int destX, int destY, bool recalculateMipMaps = true);
    // Packs the textures into this one (RGBA32 from then on), made as small as a power-of-two atlas allows and
    // the textures scaled down by halves until they fit maximumAtlasSize. Answers each
    // texture's place in UV space (x, y, width, height), in the order given.
    std::vector<glm::vec4> packTextures(const std::vector<std::shared_ptr<Texture2D>>& textures, int padding,
                                        int maximumAtlasSize = kDefaultAtlasSize, bool makeNoLongerReadable = false);

    // Whether rectangles of these sizes (rounded up to whole pixels) fit an atlasSize
    // square with padding between them, placed as packTextures places textures; their
    // places in pixels go to results when given. Throws std::invalid_argument on a
    // negative size or padding.
    static bool generateAtlas(const std::vector<glm::vec2>& sizes, int padding, int atlasSize,
                              std::vector<glm::vec4>* results = nullptr);

    // Mip streaming, as far as it goes headless: every level is resident, so the loaded
    // and loading levels are 0 and any requested level is loaded.
    bool streamingMipmaps() const { return false; }
    int streamingMipmapsPriority() const { return 0; }
    int requestedMipmapLevel() const { return requestedMipmapLevel_; }
    void setRequestedMipmapLevel(int level);
    void clearRequestedMipmapLevel() { requestedMipmapLevel_ = 0; }
    // The requested level, masterTextureLimit's level otherwise, within the chain.
    int desiredMipmapLevel() const;
    int loadingMipmapLevel() const { return 0; }
    int loadedMipmapLevel() const { return 0; }
    bool isRequestedMipmapLevelLoaded() const { return loadedMipmapLevel() <= requestedMipmapLevel_; }

    // The pixels as a PNG file (8-bit RGBA, top row first).
    std::vector<uint8_t> encodeToPng() const;

private:
    static uint32_t checkedSide(int side, const char* which);
    void reshape(uint32_t width, uint32_t height, TextureFormat format, bool mipChain);
    void requireReadable() const;
    void checkLevel(int mipLevel) const;
    glm::uvec2 levelSize(int mipLevel) const;
    void checkBlock(int x, int y, int blockWidth, int blockHeight, int mipLevel) const;
    Color32 stored(Color32 color) const;
    std::vector<uint8_t>& level(int mipLevel) { return mipLevel == 0 ? pixels_ : levels_[mipLevel]; }
    const std::vector<uint8_t>& level(int mipLevel) const { return mipLevel == 0 ? pixels_ : levels_[mipLevel]; }
    void rebuildMipmaps();
    void overNative(double nativeTex);

    TextureFormat format_;
    bool mipChain_;
    // Levels 1 and up (entry 0 stays empty: level 0 is pixels_); one entry without a chain.
    std::vector<std::vector<uint8_t>> levels_;
    bool readable_ = true;
    int requestedMipmapLevel_ = 0;
};

}  // namespace orn::engine
