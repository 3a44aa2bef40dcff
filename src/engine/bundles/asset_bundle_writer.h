#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/asset_bundle.h"

namespace orn::engine {

// Builds a bundle file in the layout docs/bundles.md describes.
class AssetBundleWriter {
public:
    // false (logged) for an empty, too long or repeated name.
    bool add(std::string name, AssetKind kind, std::vector<uint8_t> bytes);
    bool addText(std::string name, std::string_view text);
    void addDependency(std::string bundleName);
    // child, an entry of this bundle too, loads with parent's sub-objects.
    void addSubObject(const std::string& parent, std::string child);

    // Writes a temporary file beside path, flushes it to disk and renames it over path,
    // so readers see the old file or the new one, never a part. false (logged) on failure.
    bool write(const std::string& path) const;

    // The whole file as write() would store it.
    std::vector<uint8_t> bytes() const;

private:
    struct Entry {
        std::string name;
        AssetKind kind;
        std::vector<uint8_t> bytes;
    };

    std::vector<Entry> entries_;
    std::set<std::string, std::less<>> names_;
    std::vector<std::string> dependencies_;
    std::map<std::string, std::vector<std::string>> subObjects_;
};

}  // namespace orn::engine
