#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/object.h"

namespace orn::engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// An RGBA image, 8 bits a channel, row 0 at the bottom. Stored as u32 width, u32 height,
// then the pixels.
class Texture : public Object {
public:
    // A texture as bundles store it: width and height (32-bit little-endian), then the RGBA32
    // pixels; Texture2D::decode reads it back.
    static std::vector<uint8_t> encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

    ~Texture() override;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The size is fixed for these textures: the setters throw std::runtime_error (a 2D
    // texture changes its size through Resize). Kinds that may change it override them.
    virtual void setWidth(int width);
    virtual void setHeight(int height);
    // The texture's shape as the engine numbers it (2 a flat image); fixed likewise.
    virtual int dimension() const { return 2; }
    virtual void setDimension(int dimension);
    glm::vec2 texelSize() const { return {1.0f / float(width_), 1.0f / float(height_)}; }

    // How samplers address and filter the image; setters throw std::invalid_argument on a
    // value that is no mode.
    TextureWrapMode wrapModeU() const { return wrapU_; }
    TextureWrapMode wrapModeV() const { return wrapV_; }
    TextureWrapMode wrapModeW() const { return wrapW_; }
    void setWrapModeU(int mode) { wrapU_ = wrapModeOf(mode); }
    void setWrapModeV(int mode) { wrapV_ = wrapModeOf(mode); }
    void setWrapModeW(int mode) { wrapW_ = wrapModeOf(mode); }
    void setWrapMode(int mode) { wrapU_ = wrapV_ = wrapW_ = wrapModeOf(mode); }
    FilterMode filterMode() const { return filter_; }
    void setFilterMode(int mode);
    int anisoLevel() const { return anisoLevel_; }
    void setAnisoLevel(int level) { anisoLevel_ = level; }
    // The level samplers use: anisoLevel under the global anisotropic filtering mode and limits.
    int effectiveAnisoLevel() const;
    float mipMapBias() const { return mipMapBias_; }
    void setMipMapBias(float bias) { mipMapBias_ = bias; }

    // Whether the pixels stay readable from scripts; bundle textures always are.
    virtual bool isReadable() const { return true; }
    // Counts uploads of new contents, so that users can tell a texture changed.
    uint32_t updateCount() const { return updateCount_; }
    void incrementUpdateCount() { ++updateCount_; }

    // Bytes the texture keeps for its pixels, every mip level included.
    virtual std::size_t memoryBytes() const { return pixels_.size(); }
    // Bytes kept once the top `skippedLevels` mip levels are left out (masterTextureLimit).
    virtual std::size_t memoryBytesWithout(int /*skippedLevels*/) const { return memoryBytes(); }
    // Stands in for the graphics API's handle: nonzero, fixed for the texture's life, and
    // shared by external textures made over it.
    double nativeTexturePtr() const { return nativePtr_; }
    // The live texture owning that handle (not an external one over it), or nullptr.
    static std::shared_ptr<Texture> withNativePtr(double nativePtr);
    // Live (adopted, not destroyed) textures, in no particular order.
    static std::vector<std::shared_ptr<Texture>> live();

protected:
    Texture(std::string name, uint32_t width, uint32_t height, std::vector<uint8_t> pixels);

    // Makes this texture one over another's native handle.
    void shareNativePtr(double nativePtr) {
        nativePtr_ = nativePtr;
        external_ = true;
    }

    uint32_t width_, height_;
    std::vector<uint8_t> pixels_;

private:
    static TextureWrapMode wrapModeOf(int mode);

    TextureWrapMode wrapU_ = TextureWrapMode::Repeat, wrapV_ = TextureWrapMode::Repeat,
                    wrapW_ = TextureWrapMode::Repeat;
    FilterMode filter_ = FilterMode::Bilinear;
    int anisoLevel_ = 1;
    float mipMapBias_ = 0;
    uint32_t updateCount_ = 0;
    double nativePtr_;
    bool external_ = false;
};

}  // namespace orn::engine
