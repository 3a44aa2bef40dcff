/*
 * Turns a JSON list of bundles into a dependency lookup. Decoding fills two stores side by side:
 * order_ keeps the names in file order, direct_ maps each name to its direct dependencies. The
 * queries return copies, and indirect dependencies are walked out of direct_ anew on each call.
 */
#include "engine/bundles/asset_bundle_manifest.h"

#include <set>

#include "engine/bundles/asset_bundle_format.h"
#include "engine/bundles/bounded_json.h"

namespace orn::engine {

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::decode(std::string name, const std::vector<uint8_t>& bytes,
                                                                 std::string& why) {
    auto json = parseBoundedJson(bytes, AssetBundleFormat::maxManifestSize, AssetBundleFormat::maxJsonDepth, why);
    if (!json) return nullptr;
    std::shared_ptr<AssetBundleManifest> manifest(new AssetBundleManifest(std::move(name)));
    auto bundles = json->is_object() ? json->find("bundles") : json->end();
    if (bundles == json->end() || !bundles->is_array()) {
        why = "a manifest needs a list of bundles";
        return nullptr;
    }
    for (const auto& bundle : *bundles) {
        auto bundleName = bundle.is_object() ? bundle.find("name") : bundle.end();
        if (bundleName == bundle.end() || !bundleName->is_string()) {
            why = "a manifest bundle has no name";
            return nullptr;
        }
        std::vector<std::string> dependencies;
        // A bundle without this key counts as having no dependencies.
        for (const auto& dependency : bundle.value("dependencies", nlohmann::json::array())) {
            if (!dependency.is_string()) {
                why = "a manifest dependency is not a name";
                return nullptr;
            }
            dependencies.push_back(dependency.get<std::string>());
        }
        // The map refuses a repeated name, and order_ grows only after that check, so both stores
        // hold the same names.
        if (!manifest->direct_.emplace(bundleName->get<std::string>(), std::move(dependencies)).second) {
            why = "the manifest lists '" + bundleName->get<std::string>() + "' twice";
            return nullptr;
        }
        manifest->order_.push_back(bundleName->get<std::string>());
    }
    // Reached only once every bundle has passed, so a refused manifest is never adopted.
    adopt(manifest);
    return manifest;
}

std::vector<std::string> AssetBundleManifest::getAllAssetBundles() const { return order_; }

std::vector<std::string> AssetBundleManifest::getDirectDependencies(std::string_view bundle) const {
    auto found = direct_.find(bundle);
    return found == direct_.end() ? std::vector<std::string>{} : found->second;
}

// If a needs b and c, and b needs d, asking for a gives b, d, c. An unlisted bundle gives an empty
// list; an unlisted dependency is still returned, but leads no further.
std::vector<std::string> AssetBundleManifest::getAllDependencies(std::string_view bundle) const {
    std::vector<std::string> all;
    std::set<std::string, std::less<>> seen{std::string(bundle)};
    // An explicit stack: a long chain of bundles must not use up the call stack.
    std::vector<std::pair<std::string, std::size_t>> path{{std::string(bundle), 0}};
    while (!path.empty()) {
        auto& [name, next] = path.back();
        auto found = direct_.find(name);
        if (found == direct_.end() || next >= found->second.size()) {
            path.pop_back();
            continue;
        }
        // next must advance before the push below: emplace_back may reallocate path and leave name
        // and next dangling. dependency stays valid because it refers into direct_.
        const std::string& dependency = found->second[next++];
        if (!seen.insert(dependency).second) continue;
        all.push_back(dependency);
        path.emplace_back(dependency, 0);
    }
    return all;
}

}  // namespace orn::engine
