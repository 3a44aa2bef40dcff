/*
 * Turns stored bytes into a texture and back through one shared layout, so a change to decode's
 * header must be matched in encode, and checks mode numbers before they become enum values.
 */
#include "engine/texture.h"

#include <stdexcept>
#include <string>

#include "engine/little_endian.h"

namespace orn::engine {

std::shared_ptr<Texture> Texture::decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why) {
    LittleEndianReader reader(bytes);
    uint32_t width = 0, height = 0;
    if (!reader.read(width) || !reader.read(height)) {
        why = "a texture needs its width and height";
        return nullptr;
    }
    // A 2 x 3 image must leave exactly 24 bytes after the sizes; surplus bytes are refused like
    // missing ones.
    if (uint64_t{width} * height * 4 != reader.remaining()) {
        why = "the texture's pixels do not match its width and height";
        return nullptr;
    }
    // The two u32 sizes take 8 bytes, so the pixels start there. Plain new, because make_shared
    // cannot reach the protected constructor.
    std::shared_ptr<Texture> texture(new Texture(std::move(name), width, height, {bytes.begin() + 8, bytes.end()}));
    adopt(texture);
    return texture;
}

std::vector<uint8_t> Texture::encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes;
    appendLittleEndian(bytes, width);
    appendLittleEndian(bytes, height);
    bytes.insert(bytes.end(), rgba.begin(), rgba.end());
    return bytes;
}

TextureWrapMode Texture::wrapModeOf(int mode) {
    if (mode < 0 || mode > static_cast<int>(TextureWrapMode::MirrorOnce))
        throw std::invalid_argument("no texture wrap mode " + std::to_string(mode) + " (0 to 3)");
    return static_cast<TextureWrapMode>(mode);
}

// Throws before assigning, so a refused mode leaves the filter as it was.
void Texture::setFilterMode(int mode) {
    if (mode < 0 || mode > static_cast<int>(FilterMode::Trilinear))
        throw std::invalid_argument("no texture filter mode " + std::to_string(mode) + " (0 to 2)");
    filter_ = static_cast<FilterMode>(mode);
}

}  // namespace orn::engine
