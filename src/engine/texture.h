#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"

namespace orn::engine {

// An RGBA image, 8 bits a channel. Stored as u32 width, u32 height, then the pixels.
class Texture : public Object {
public:
    // nullptr with why filled when the bytes are not that form.
    static std::shared_ptr<Texture> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);
    static std::vector<uint8_t> encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    Texture(std::string name, uint32_t width, uint32_t height, std::vector<uint8_t> pixels)
        : Object(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {}

    uint32_t width_, height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace orn::engine
