#include "engine/texture.h"

#include "engine/little_endian.h"

namespace orn::engine {

std::shared_ptr<Texture> Texture::decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why) {
    LittleEndianReader reader(bytes);
    uint32_t width = 0, height = 0;
    if (!reader.read(width) || !reader.read(height)) {
        why = "a texture needs its width and height";
        return nullptr;
    }
    if (uint64_t{width} * height * 4 != reader.remaining()) {
        why = "the texture's pixels do not match its width and height";
        return nullptr;
    }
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

}  // namespace orn::engine
