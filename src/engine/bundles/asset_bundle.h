#pragma once

// A loaded bundle file; docs/bundles.md describes the layout and the bounds a reader holds
// a file to. A reader refuses the whole file when any of them does not hold. A newer
// format version is refused; entries of kinds this reader does not know are listed but
// cannot be loaded, so a newer writer's bundles still open.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/asset_bundle_format.h"
#include "engine/bundles/asset_bundle_index.h"
#include "engine/bundles/asset_kind.h"
#include "engine/bundles/bundle_data_source.h"
#include "engine/scene/object.h"

namespace orn::engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;
class TextAsset;

// A bundle opened for loading its objects. One from a file keeps the file open, so
// replacing the file on disk (by rename) does not disturb it. One file is loaded once:
// loading it again while it is loaded is refused (logged), as with any engine.
class AssetBundle : public Object {
public:
    // nullptr (logged) when the file is missing, malformed or already loaded. A path
    // "<dataPath>!assets/<rest>" names a file inside the installed package; this
    // headless engine has the package unpacked and reads "<dataPath>/assets/<rest>".
    static std::shared_ptr<AssetBundle> loadFromFile(const std::string& path);
    // The same checks over bytes held in memory; name is the bundle's name in the log.
    static std::shared_ptr<AssetBundle> loadFromMemory(const std::string& name, std::vector<uint8_t> bytes);
    // Reads the file in the background; the request yields the bundle (or nullptr, logged).
    static std::shared_ptr<AssetBundleCreateRequest> loadFromFileAsync(const std::string& path);
    // The file path loadFromFile reads for a path.
    static std::string resolvePath(const std::string& path);

    // type is an engine type name ("TextAsset", "Texture", ...); empty or "Object" takes
    // every kind. The same object while it lives. nullptr when absent or of another type,
    // and (logged) when the bundle was unloaded or the bytes cannot be read or decoded.
    std::shared_ptr<Object> loadAsset(std::string_view name, std::string_view type = {});
    // Logged when the entry is of another kind too.
    std::shared_ptr<TextAsset> loadTextAsset(std::string_view name);
    // In file order; an entry that cannot be decoded is logged and left out.
    std::vector<std::shared_ptr<Object>> loadAllAssets(std::string_view type = {});
    // The named object first, then its sub-objects in their listed order.
    std::vector<std::shared_ptr<Object>> loadAssetWithSubAssets(std::string_view name, std::string_view type = {});
    // The same three loads with the bytes read in the background; nullptr (logged) on an
    // unloaded bundle.
    std::shared_ptr<AssetBundleRequest> loadAssetAsync(std::string_view name, std::string_view type = {});
    std::shared_ptr<AssetBundleRequest> loadAllAssetsAsync(std::string_view type = {});
    std::shared_ptr<AssetBundleRequest> loadAssetWithSubAssetsAsync(std::string_view name, std::string_view type = {});

    // Destroys an asset loaded from any bundle; scene objects and components are refused.
    static void unloadAsset(std::shared_ptr<Object> asset);
    // Closes the bundle (it reports destroyed); with unloadAllLoadedObjects its loaded
    // objects are destroyed too, otherwise they live on.
    void unload(bool unloadAllLoadedObjects);

    bool contains(std::string_view name) const;
    // In file order.
    std::vector<std::string> assetNames() const;
    const std::vector<std::string>& dependencies() const { return index_.dependencies; }

protected:
    void tearDown() override;

private:
    friend class AssetBundleCreateRequest;
    friend class AssetBundleRequest;
    using Entry = AssetBundleIndex::Entry;

    AssetBundle(std::string name, std::shared_ptr<BundleDataSource> source, AssetBundleIndex index,
                std::optional<BundleDataSource::FileIdentity> identity)
        : Object(std::move(name)), source_(std::move(source)), index_(std::move(index)), identity_(identity) {}

    // Adopts a checked bundle; nullptr (logged) when its file is loaded already.
    static std::shared_ptr<AssetBundle> open(std::string name, std::shared_ptr<BundleDataSource> source,
                                             AssetBundleIndex index,
                                             std::optional<BundleDataSource::FileIdentity> identity);
    std::vector<const Entry*> select(std::string_view name, bool withSubObjects, std::string_view type) const;
    std::shared_ptr<Object> cached(const std::string& name) const;
    // Decodes and caches; nullptr (logged) when the bytes do not decode.
    std::shared_ptr<Object> store(const Entry& entry, std::vector<uint8_t> bytes);
    std::shared_ptr<Object> loadEntry(const Entry& entry);
    std::vector<std::shared_ptr<Object>> loadEntries(const std::vector<const Entry*>& entries);
    std::shared_ptr<AssetBundleRequest> startRequest(std::vector<const Entry*> entries);
    bool refuseWhenUnloaded(std::string_view what) const;

    std::shared_ptr<BundleDataSource> source_;
    AssetBundleIndex index_;
    std::optional<BundleDataSource::FileIdentity> identity_;
    std::map<std::string, std::weak_ptr<Object>, std::less<>> loaded_;

    static std::set<BundleDataSource::FileIdentity> loadedFiles_;
};

}  // namespace orn::engine
