/*
 * Sums the bytes of the live textures in one walk, in full and with the masterTextureLimit levels
 * left out, and derives the remaining nonzero figures from those sums.
 */
#include "engine/render/texture_memory.h"

#include "engine/render/texture.h"
#include "engine/render/texture_settings.h"

namespace orn::engine {

TextureMemory TextureMemory::now() {
    TextureMemory m;
    // Read once, so all textures are measured under the same limit.
    int skipped = TextureSettings::masterTextureLimit();
    for (const auto& texture : Texture::live()) {
        m.total += texture->memoryBytes();
        m.desired += texture->memoryBytesWithout(skipped);
        ++m.nonStreamingTextureCount;
    }
    m.current = m.nonStreaming = m.total;
    m.target = m.desired;
    return m;
}

}  // namespace orn::engine
