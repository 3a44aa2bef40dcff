#pragma once

#include <cstddef>

namespace orn::engine {

// The texture memory and streaming figures, computed from the live textures. Every
// texture is resident with all its mip levels headless and none streams, so the streaming
// counts are 0 and the non-streaming figures cover every texture.
struct TextureMemory {
    std::size_t total = 0;  // pixel bytes of every live texture, mip levels included
    std::size_t current = 0;
    std::size_t nonStreaming = 0;
    std::size_t desired = 0;  // what the textures take with masterTextureLimit applied
    std::size_t target = 0;
    std::size_t nonStreamingTextureCount = 0;
    std::size_t streamingTextureCount = 0;
    std::size_t streamingMipmapUploadCount = 0;
    std::size_t streamingRendererCount = 0;
    std::size_t streamingTexturePendingLoadCount = 0;
    std::size_t streamingTextureLoadingCount = 0;

    static TextureMemory now();
};

}  // namespace orn::engine
