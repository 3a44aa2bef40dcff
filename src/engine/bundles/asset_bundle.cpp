/*
 * Opens bundles from a file or from memory and makes objects from their entries on demand. Both
 * ways of opening read and check the index first and then meet in open, which keeps one file from
 * being loaded twice. A load looks up entries in the index, returns the cached object if it still
 * exists, and otherwise reads the entry's bytes and decodes them. Asynchronous loads use the same
 * selection but hand the names to a request object. tearDown empties the index, source and cache.
 */
#include "engine/bundles/asset_bundle.h"

#include <fmt/format.h>

#include "engine/bundles/asset_bundle_create_request.h"
#include "engine/bundles/asset_bundle_request.h"
#include "engine/bundles/text_asset.h"
#include "engine/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace orn::engine {

namespace {
constexpr std::string_view packageMarker = "!assets/";
}

// Identities of the files behind loaded bundles: open adds one, tearDown removes it. It is shared
// by all bundles and has no lock.
std::set<BundleDataSource::FileIdentity> AssetBundle::loadedFiles_;

// Only the first marker is replaced: base.apk!assets/ui/main becomes base.apk/assets/ui/main. A
// path without the marker is returned as it is.
std::string AssetBundle::resolvePath(const std::string& path) {
    const auto marker = path.find(packageMarker);
    if (marker == std::string::npos) return path;
    return path.substr(0, marker) + "/assets/" + path.substr(marker + packageMarker.size());
}

std::shared_ptr<AssetBundle> AssetBundle::open(std::string name, std::shared_ptr<BundleDataSource> source,
                                               AssetBundleIndex index,
                                               std::optional<BundleDataSource::FileIdentity> identity) {
    // A bundle without an identity, such as one from memory, skips this check, so the same bytes
    // can be opened more than once.
    if (identity && loadedFiles_.contains(*identity)) {
        Log::error(fmt::format("AssetBundle '{}' refused: the same file is already loaded", name));
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(
        new AssetBundle(std::move(name), std::move(source), std::move(index), identity));
    adopt(bundle);
    if (identity) loadedFiles_.insert(*identity);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromFile(const std::string& path) {
    const std::string resolved = resolvePath(path);
    std::string why;
    auto source = BundleDataSource::openFile(resolved, why);
    if (!source) {
        Log::error(fmt::format("AssetBundle: cannot open '{}': {}", resolved, why));
        return nullptr;
    }
    auto index = AssetBundleIndex::read(*source, why);
    if (!index) {
        Log::error(fmt::format("AssetBundle '{}' refused: {}", path, why));
        return nullptr;
    }
    // Taken before the call, since the order in which arguments are evaluated is not fixed and
    // another of them moves source away.
    auto identity = source->identity();
    return open(path, std::move(source), std::move(*index), identity);
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromMemory(const std::string& name, std::vector<uint8_t> bytes) {
    auto source = BundleDataSource::fromMemory(std::move(bytes));
    std::string why;
    auto index = AssetBundleIndex::read(*source, why);
    if (!index) {
        Log::error(fmt::format("AssetBundle '{}' refused: {}", name, why));
        return nullptr;
    }
    return open(name, std::move(source), std::move(*index), std::nullopt);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::loadFromFileAsync(const std::string& path) {
    return std::make_shared<AssetBundleCreateRequest>(path);
}

// True means the caller must give up. Loads call it first, because tearDown leaves no index or
// source to load from.
bool AssetBundle::refuseWhenUnloaded(std::string_view what) const {
    if (exists(this)) return false;
    Log::error(fmt::format("AssetBundle '{}': cannot load {} from an unloaded bundle", name(), what));
    return true;
}

// The map holds weak pointers, so it does not keep objects alive. A destroyed object may still be
// held by someone, which is why exists is asked after lock.
std::shared_ptr<Object> AssetBundle::cached(const std::string& assetName) const {
    auto found = loaded_.find(assetName);
    if (found == loaded_.end()) return nullptr;
    auto object = found->second.lock();
    return exists(object) ? object : nullptr;
}

std::shared_ptr<Object> AssetBundle::store(const Entry& entry, std::vector<uint8_t> bytes) {
    std::string why;
    auto object = decodeAsset(entry.name, entry.kind, std::move(bytes), why);
    if (!object) {
        Log::error(fmt::format("AssetBundle '{}': '{}' cannot be loaded: {}", name(), entry.name, why));
        return nullptr;
    }
    object->markPersistent();  // an asset: destroyed only with its bundle's unload, or when asked to
    // Replaces the stale pointer left when an earlier object of this name was destroyed; a plain
    // insert would keep the old one.
    loaded_.insert_or_assign(entry.name, object);
    return object;
}

// Without a live cached object the entry is read and decoded again, so an object destroyed earlier
// is replaced by a new one.
std::shared_ptr<Object> AssetBundle::loadEntry(const Entry& entry) {
    if (auto object = cached(entry.name)) return object;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!source_->read(entry.offset, entry.size, bytes, why)) {
        Log::error(fmt::format("AssetBundle '{}': the bytes of '{}' cannot be read: {}", name(), entry.name, why));
        return nullptr;
    }
    return store(entry, std::move(bytes));
}

std::vector<std::shared_ptr<Object>> AssetBundle::loadEntries(const std::vector<const Entry*>& entries) {
    std::vector<std::shared_ptr<Object>> objects;
    for (const Entry* entry : entries)
        if (auto object = loadEntry(*entry)) objects.push_back(std::move(object));
    return objects;
}

// Picks entries for the bulk and asynchronous loads, filtering each by type on its own: a parent
// of the wrong type is left out while matching sub-objects stay. An empty name without sub-objects
// takes the whole index in file order. An absent name gives an empty list. The pointers lead into
// index_.entries and are valid until tearDown replaces the index.
std::vector<const AssetBundle::Entry*> AssetBundle::select(std::string_view assetName, bool withSubObjects,
                                                           std::string_view type) const {
    std::vector<const Entry*> chosen;
    auto take = [&](const Entry* entry) {
        if (entry && assetKindMatches(entry->kind, type)) chosen.push_back(entry);
    };
    if (assetName.empty() && !withSubObjects) {
        for (const Entry& entry : index_.entries) take(&entry);
        return chosen;
    }
    take(index_.find(assetName));
    if (!withSubObjects) return chosen;
    if (auto children = index_.subObjects.find(assetName); children != index_.subObjects.end())
        for (const std::string& child : children->second) take(index_.find(child));
    return chosen;
}

std::shared_ptr<Object> AssetBundle::loadAsset(std::string_view assetName, std::string_view type) {
    if (refuseWhenUnloaded(fmt::format("'{}'", assetName))) return nullptr;
    const Entry* found = index_.find(assetName);
    if (!found) return nullptr;
    // A kind without a type name is one this reader cannot load, which is logged; a mere type
    // mismatch below returns nullptr silently.
    if (assetTypeName(found->kind).empty()) {
        Log::error(fmt::format("AssetBundle '{}': '{}' is of kind {}, which cannot be loaded here", name(), assetName,
                               found->kind));
        return nullptr;
    }
    if (!assetKindMatches(found->kind, type)) return nullptr;
    return loadEntry(*found);
}

std::shared_ptr<TextAsset> AssetBundle::loadTextAsset(std::string_view assetName) {
    if (refuseWhenUnloaded(fmt::format("'{}'", assetName))) return nullptr;
    const Entry* found = index_.find(assetName);
    if (!found) return nullptr;
    // The kind is checked before loading, so an entry of another kind is neither read nor cached.
    if (found->kind != static_cast<uint16_t>(AssetKind::Text)) {
        Log::error(
            fmt::format("AssetBundle '{}': '{}' is of kind {}, not a text asset", name(), assetName, found->kind));
        return nullptr;
    }
    return std::dynamic_pointer_cast<TextAsset>(loadEntry(*found));
}

std::vector<std::shared_ptr<Object>> AssetBundle::loadAllAssets(std::string_view type) {
    if (refuseWhenUnloaded("every object")) return {};
    return loadEntries(select({}, false, type));
}

std::vector<std::shared_ptr<Object>> AssetBundle::loadAssetWithSubAssets(std::string_view assetName,
                                                                         std::string_view type) {
    if (refuseWhenUnloaded(fmt::format("'{}'", assetName))) return {};
    return loadEntries(select(assetName, true, type));
}

// Copies names because the entry pointers would dangle if the bundle were unloaded before the
// request is finished.
std::shared_ptr<AssetBundleRequest> AssetBundle::startRequest(std::vector<const Entry*> entries) {
    std::vector<std::string> names;
    for (const Entry* entry : entries) names.push_back(entry->name);
    return std::make_shared<AssetBundleRequest>(sharedAs<AssetBundle>(), std::move(names));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::loadAssetAsync(std::string_view assetName, std::string_view type) {
    if (refuseWhenUnloaded(fmt::format("'{}'", assetName))) return nullptr;
    return startRequest(select(assetName, false, type));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::loadAllAssetsAsync(std::string_view type) {
    if (refuseWhenUnloaded("every object")) return nullptr;
    return startRequest(select({}, false, type));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::loadAssetWithSubAssetsAsync(std::string_view assetName,
                                                                             std::string_view type) {
    if (refuseWhenUnloaded(fmt::format("'{}'", assetName))) return nullptr;
    return startRequest(select(assetName, true, type));
}

void AssetBundle::unloadAsset(std::shared_ptr<Object> asset) {
    if (!exists(asset)) return;
    // Bundles are refused too, as they have their own unload.
    if (dynamic_cast<SceneObject*>(asset.get()) || dynamic_cast<Component*>(asset.get()) ||
        dynamic_cast<AssetBundle*>(asset.get())) {
        Log::error(fmt::format("unloadAsset refused for '{}': it is not an asset", asset->name()));
        return;
    }
    destroyImmediate(std::move(asset), true);
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
    if (!exists(this)) return;
    // Loaded objects go first: loaded_ is the bundle's only list of them and tearDown clears it.
    if (unloadAllLoadedObjects)
        for (const auto& [assetName, asset] : loaded_) destroyImmediate(asset.lock(), true);
    destroyImmediate(sharedAs<Object>());
}

// Removing the identity lets the file be loaded again. With the index emptied, contains answers
// false and assetNames is empty.
void AssetBundle::tearDown() {
    if (identity_) loadedFiles_.erase(*identity_);
    source_.reset();
    index_ = {};
    loaded_.clear();
}

bool AssetBundle::contains(std::string_view assetName) const { return index_.find(assetName) != nullptr; }

std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> names;
    names.reserve(index_.entries.size());
    for (const Entry& e : index_.entries) names.push_back(e.name);
    return names;
}

}  // namespace orn::engine
