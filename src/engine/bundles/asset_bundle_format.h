#pragma once

// Asset bundle files; docs/bundles.md describes the layout. All integers are little-endian.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orn::engine {

struct AssetBundleFormat {
    static constexpr std::string_view magic = "ORNB";
    static constexpr uint32_t version = 1;
    static constexpr std::size_t headerSize = 32;
    static constexpr std::size_t maxNameLength = 0xFFFF;
    // Bounds that keep a hostile file from costing far more than its size.
    static constexpr uint64_t maxTableSize = uint64_t{64} << 20;
    static constexpr uint64_t maxMetadataSize = uint64_t{1} << 20;
    // A manifest lists every bundle of a game; its JSON takes some 30 times its size.
    static constexpr uint64_t maxManifestSize = uint64_t{4} << 20;
    // Each entry costs memory while the bundle is open and once more when it is loaded.
    static constexpr uint32_t maxEntryCount = uint32_t{1} << 18;
    static constexpr std::size_t maxJsonDepth = 32;
    static constexpr uint64_t maxEntrySize = uint64_t{256} << 20;
    // The name under which a manifest bundle holds its manifest object.
    static constexpr std::string_view manifestName = "AssetBundleManifest";
};

}  // namespace orn::engine
