#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"

namespace orn::engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// An RGBA image, 8 bits a channel, row 0 at the bottom. Stored as u32 width, u32 height,
// then the pixels.
class Texture : public Object {
public:
    // nullptr with why filled when the bytes are not that form.
    static std::shared_ptr<Texture> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);
    static std::vector<uint8_t> encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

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
    float mipMapBias() const { return mipMapBias_; }
    void setMipMapBias(float bias) { mipMapBias_ = bias; }

    // Whether the pixels stay readable from scripts; bundle textures always are.
    virtual bool isReadable() const { return true; }
    // Counts uploads of new contents, so that users can tell a texture changed.
    uint32_t updateCount() const { return updateCount_; }
    void incrementUpdateCount() { ++updateCount_; }

protected:
    Texture(std::string name, uint32_t width, uint32_t height, std::vector<uint8_t> pixels)
        : Object(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {}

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
};

}  // namespace orn::engine
