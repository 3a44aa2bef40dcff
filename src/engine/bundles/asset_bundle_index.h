#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/asset_bundle_format.h"
#include "engine/bundles/bundle_data_source.h"

namespace orn::engine {

// The header, entry table and metadata of a bundle, checked against every bound of
// AssetBundleFormat. Pure: it reads its source and creates no engine object, so it may
// run on a background thread and serves as the fuzzing entry.
struct AssetBundleIndex {
    struct Entry {
        std::string name;
        uint16_t kind = 0;
        uint64_t offset = 0;
        uint64_t size = 0;
    };

    std::vector<Entry> entries;    // in file order
    std::vector<uint32_t> byName;  // entries' positions sorted by name: 4 bytes an entry
    std::vector<std::string> dependencies;
    // Entry name to the names of its sub-objects, each an entry of the bundle.
    std::map<std::string, std::vector<std::string>, std::less<>> subObjects;

    const Entry* find(std::string_view name) const;

    // nullopt with the reason in why when anything does not hold.
    static std::optional<AssetBundleIndex> read(const BundleDataSource& source, std::string& why);
};

// Parses arbitrary bytes as a bundle index; 0 whatever they hold. For fuzzers.
int fuzzAssetBundleIndex(const uint8_t* data, std::size_t size);

}  // namespace orn::engine
