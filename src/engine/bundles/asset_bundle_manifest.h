#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace orn::engine {

// Every bundle of a build with the bundles it depends on directly, held by the manifest
// bundle under AssetBundleFormat::manifestName. Stored as JSON, in build order:
// {"bundles": [{"name": "ui", "dependencies": ["common"]}, ...]}.
class AssetBundleManifest : public Object {
public:
    // nullptr with why filled when the bytes are not that form.
    static std::shared_ptr<AssetBundleManifest> decode(std::string name, const std::vector<uint8_t>& bytes,
                                                       std::string& why);

    std::vector<std::string> getAllAssetBundles() const;
    std::vector<std::string> getDirectDependencies(std::string_view bundle) const;
    // Direct and indirect, each once, depth first in the manifest's order, never the bundle
    // itself; a cycle between bundles ends where it closes.
    std::vector<std::string> getAllDependencies(std::string_view bundle) const;

private:
    explicit AssetBundleManifest(std::string name) : Object(std::move(name)) {}

    std::vector<std::string> order_;
    std::map<std::string, std::vector<std::string>, std::less<>> direct_;
};

}  // namespace orn::engine
