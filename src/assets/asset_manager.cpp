/*
 * Turns bundle names into loaded handles, by a blocking path through createAsset and a polled path
 * through startLoad. Both take dependency names from mBundleManifest, so init has to load it
 * before dependencies can be followed, and both keep their handles in mCachedAssets, one per name.
 * The asynchronous path marks a handle pending through mRequest; _lookupAssetRequest stores the
 * bundle, clears that mark and runs the queued callbacks. The other two routines wait for the mark
 * to clear before they report. Cleanup unloads handles with no count but leaves them in the map.
 */
#include "assets/asset_manager.h"

#include <filesystem>

#include <fmt/format.h>

#include "assets/asset_routines.h"
#include "assets/entry_name.h"
#include "core/log.h"
#include "core/path.h"
#include "core/platform.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_create_request.h"
#include "engine/bundles/asset_bundle_manifest.h"

namespace orn {

OrnAssetManager::OrnAssetManager()
    : ASSETS_ROOT_PATH(OrnPath::persistentDataPath + "/Assets/"),
      ASSETS_STREAMING_PATH(OrnPath::streamingAssetsPath + "/Assets/") {}

OrnAssetManager::~OrnAssetManager() = default;

bool OrnAssetManager::onRegister(const std::string& name) {
    OrnModule::onRegister(name);
    init(name);
    return true;
}

void OrnAssetManager::init(const std::string& manifestName) {
    if (OrnPlatform::targetPlatform == OrnPlatform::PlatformName::Android)
        ASSETS_STREAMING_PATH = OrnPath::dataPath + "!assets/Assets/";
    auto bundle = _loadBundle(manifestName);
    if (!bundle) return;
    mBundleManifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(
        bundle->loadAsset(engine::AssetBundleFormat::manifestName, "AssetBundleManifest"));
    // The manifest is taken out before the bundle is unloaded, and false is passed because
    // mBundleManifest stays in use afterwards. While it is null, createAsset returns null.
    bundle->unload(false);
}

std::string OrnAssetManager::bundlePath(const std::string& fileName) const {
    // The error_code overload does not throw: a file that cannot be examined counts as absent and
    // the streaming path is used.
    std::error_code error;
    const std::string primary = ASSETS_ROOT_PATH + fileName;
    // No existence test for the fallback: on Android it lies inside the installed package.
    return std::filesystem::is_regular_file(primary, error) ? primary : ASSETS_STREAMING_PATH + fileName;
}

std::shared_ptr<engine::AssetBundle> OrnAssetManager::_loadBundle(const std::string& fileName) const {
    return engine::AssetBundle::loadFromFile(bundlePath(fileName));
}

std::shared_ptr<engine::AssetBundleCreateRequest> OrnAssetManager::_loadBundleAsync(const std::string& fileName) const {
    return engine::AssetBundle::loadFromFileAsync(bundlePath(fileName));
}

std::vector<std::string> OrnAssetManager::dependenciesOf(const std::string& fileName) const {
    if (!mBundleManifest) return {};
    auto names = mBundleManifest->getAllDependencies(fileName);
    // The manifest is downloaded: a name that leaves the asset folders is not followed.
    std::erase_if(names, [&](const std::string& name) {
        if (safeEntryName(name)) return false;
        OrnLog::LogError(
            fmt::format("the manifest names a dependency '{}' of '{}' outside the asset folders", name, fileName),
            OrnLog::LogType::Assets);
        return true;
    });
    return names;
}

AssetPtr OrnAssetManager::find(const std::string& fileName) const {
    auto found = mCachedAssets.find(fileName);
    return found == mCachedAssets.end() ? nullptr : found->second;
}

AssetPtr OrnAssetManager::handleFor(const std::string& fileName) {
    auto& slot = mCachedAssets[fileName];
    if (!slot) slot = std::make_shared<OrnAsset>(fileName);
    return slot;
}

AssetPtr OrnAssetManager::createAsset(const std::string& fileName, bool needCache) {
    if (!mBundleManifest || fileName.empty()) return nullptr;
    // An already loaded handle comes back without a raise; only a call that has to load adds a
    // count. The dependency loop below relies on this difference.
    if (auto known = find(fileName); known && known->isValid()) return known;
    AssetPtr handle = handleFor(fileName);
    // Raised before loading, so a handle coming back from 0 first takes counts on its old list;
    // those are the counts given back when previous is released. If the load fails, the handle is
    // still returned, with its count raised and its old list kept.
    handle->increaseRef();
    handle->mAssetObject = _loadBundle(fileName);
    if (handle->isValid()) {
        handle->mCreating = true;
        auto previous = std::move(handle->mDependAssets);
        handle->mDependAssets.clear();
        for (const std::string& name : dependenciesOf(fileName)) {
            AssetPtr known = find(name);
            if (known && known->mCreating) continue;  // a cycle back to a handle being created
            // createAsset raises a dependency it has to load but not one already loaded. So a
            // loaded one with count 1 goes to 2 by the extra increaseRef, and an unloaded one at 0
            // goes to 1 inside createAsset; either way the listing adds exactly one.
            const bool wasLoaded = known && known->isValid();
            AssetPtr dependency = createAsset(name, false);
            if (!dependency) continue;
            // The listing holds one count: a dependency loaded before was not raised above.
            if (wasLoaded) dependency->increaseRef();
            handle->mDependAssets.push_back(dependency);
        }
        // Old counts go back only after the new ones are taken. A dependency in both lists goes 1,
        // 2, 1 and so never touches 0, which would have released its own dependencies in turn.
        for (const auto& old : previous)
            if (old) old->release();
        handle->mCreating = false;
    }
    if (needCache) handle->loadAllAssets();
    return handle;
}

std::optional<std::vector<AssetPtr>> OrnAssetManager::createAssets(const std::vector<std::string>& fileNames,
                                                                   bool needCache) {
    if (fileNames.empty()) return std::nullopt;
    std::vector<AssetPtr> handles;
    // Names that give null are left out, so the result can be shorter than the list: three names
    // with one empty give two handles at most.
    for (const std::string& name : fileNames)
        if (auto handle = createAsset(name, needCache)) handles.push_back(std::move(handle));
    return handles;
}

AssetsRequestPtr OrnAssetManager::createAssetAsync(const std::string& fileName) {
    AssetPtr handle = find(fileName);
    if (!handle) {
        handle = handleFor(fileName);
        handle->increaseRef();
    }
    if (handle->mRequest) return handle->mRequest;
    // The engine refuses a second load of a loaded bundle: answer with what is loaded.
    if (handle->isValid())
        return std::make_shared<OrnAssetsRequest>(std::static_pointer_cast<engine::Object>(handle->mAssetObject));
    return startLoad(handle);
}

AssetsRequestPtr OrnAssetManager::startLoad(const AssetPtr& handle) {
    auto composite = std::make_shared<OrnAssetsRequest>(std::vector<AssetsRequestPtr>{});
    // Pending before its dependencies are followed, so a cycle finds it pending.
    handle->mRequest = composite;
    handle->mCreating = true;
    // The handle's own bundle load goes in first, ahead of the dependencies' requests;
    // _lookupAssetRequest later reads this bundle through the composite's asset().
    composite->mAssetRequests.push_back(std::make_shared<OrnAssetsRequest>(_loadBundleAsync(handle->mAssetKey)));
    // The listing's counts are held only while the handle is in use (this path does not
    // raise a handle that exists already).
    const bool held = handle->getRef() > 0;
    auto previous = std::move(handle->mDependAssets);
    handle->mDependAssets.clear();
    for (const std::string& name : dependenciesOf(handle->mAssetKey)) {
        AssetPtr dependency = find(name);
        if (dependency && dependency->mCreating) continue;  // a cycle back to a handle being created
        if (!dependency) dependency = handleFor(name);
        if (held) dependency->increaseRef();
        handle->mDependAssets.push_back(dependency);
        // A pending dependency shares its request, an unloaded one is started recursively, and a
        // loaded one adds nothing to wait for. If A needs B and B needs A, starting A starts B,
        // which skips A because mCreating is set, so B does not wait on A.
        if (dependency->mRequest)
            composite->mAssetRequests.push_back(dependency->mRequest);
        else if (!dependency->isValid())
            composite->mAssetRequests.push_back(startLoad(dependency));
    }
    if (held)
        for (const auto& old : previous)
            if (old) old->release();
    handle->mCreating = false;
    _lookupAssetRequest(composite, handle);
    return composite;
}

AssetsRequestPtr OrnAssetManager::createAssetAsync(const std::string& fileName, const DelegatePtr& call) {
    if (!mBundleManifest || fileName.empty()) {
        callGuarded(call, {});
        return nullptr;
    }
    // Both branches below raise the handle once, so three calls for one name leave its count three
    // higher, each owing a release.
    AssetPtr handle = find(fileName);
    if (handle) {
        handle->increaseRef();
        if (handle->isValid() && call) {
            // The callback runs before this returns, and the result is null unless a load is still
            // pending.
            callGuarded(call, {Value(handle)});
            return handle->mRequest;
        }
        if (handle->mRequest) {
            if (call) handle->mCalls.push_back(call);
            return handle->mRequest;
        }
    } else {
        handle = handleFor(fileName);
        handle->increaseRef();
    }
    if (call) handle->mCalls.push_back(call);
    // The handle is in the map by now, so this overload finds it and does not raise it again; the
    // callback is queued beforehand so the routine finds it.
    if (!handle->mRequest) return createAssetAsync(fileName);
    return handle->mRequest;
}

void OrnAssetManager::createAssetAsync(const std::string& fileName, const std::string& resName,
                                       const DelegatePtr& call) {
    auto request = createAssetAsync(fileName, DelegatePtr{});
    _lookupAssetRequestAndLoadRes(request, find(fileName), resName, call);
}

AssetsRequestPtr OrnAssetManager::createAssetsAsync(const std::vector<std::string>& fileNames) {
    std::vector<AssetsRequestPtr> requests;
    for (const std::string& name : fileNames) requests.push_back(createAssetAsync(name));
    return std::make_shared<OrnAssetsRequest>(std::move(requests));
}

AssetsRequestPtr OrnAssetManager::createAssetsAsync(const std::vector<std::string>& fileNames,
                                                    const DelegatePtr& call) {
    auto composite = createAssetsAsync(fileNames);
    _lookupRequests(composite, fileNames, call);
    return composite;
}

void OrnAssetManager::_lookupAssetRequest(const AssetsRequestPtr& request, const AssetPtr& handle) {
    // A step returns true to be run again and false to end. The weak pointer lets the handle go
    // while its load is pending.
    startAssetRoutine([request, weak = std::weak_ptr<OrnAsset>(handle)] {
        if (!request->isDone()) return true;
        AssetPtr owner = weak.lock();
        if (!owner) return false;
        // The dependencies' own routines store their bundles first, so callbacks see them.
        for (const auto& dependency : owner->mDependAssets)
            if (dependency && dependency->mRequest) return true;
        // Cleared before the callbacks: after a successful load, one that asks for this name again
        // is answered at once, and handles that list this one as a dependency stop waiting.
        if (owner->mRequest == request) owner->mRequest = nullptr;
        // A synchronous load while this one was pending has the bundle already: the engine
        // refused this read of the same file, and the loaded bundle stays.
        if (!owner->isValid())
            owner->mAssetObject = std::dynamic_pointer_cast<engine::AssetBundle>(request->asset().object);
        // Detached first: a callback that starts a request does not change this list.
        auto calls = std::move(owner->mCalls);
        owner->mCalls.clear();
        // A failed load leaves the bundle null and still reaches the callbacks, so they have to
        // test isValid.
        for (const auto& call : calls) callGuarded(call, {Value(owner)});
        return false;
    });
}

void OrnAssetManager::_lookupAssetRequestAndLoadRes(const AssetsRequestPtr& request, const AssetPtr& handle,
                                                    const std::string& resName, const DelegatePtr& call) {
    AssetsRequestPtr load;
    // load lives in the mutable closure between steps: while it is null the routine waits for the
    // bundle, then it waits for the resource load. A null handle or a load that cannot start is
    // reported with an empty asset value.
    startAssetRoutine([request, handle, resName, call, load]() mutable {
        if (!load) {
            if (request && !request->isDone()) return true;
            // Wait for the handle's own routine to store the bundle.
            if (handle && handle->mRequest) return true;
            if (handle && handle->isValid()) load = handle->loadAssetWithSubAssetsAsync(resName);
            if (!load) {
                callGuarded(call, {handle && handle->isValid() ? Value(handle) : Value(), Value()});
                return false;
            }
        }
        if (!load->isDone()) return true;
        load->call();  // caches the loaded objects in the handle
        RequestAsset loaded = load->asset();
        Value asset;
        if (loaded.isArray) {
            // Several objects: the first is the named one, its sub-objects follow.
            asset = loaded.objects.empty() ? Value() : Value(loaded.objects.front());
        } else {
            asset = Value(loaded.object);
        }
        callGuarded(call, {Value(handle), asset});
        return false;
    });
}

void OrnAssetManager::_lookupRequests(const AssetsRequestPtr& request, const std::vector<std::string>& fileNames,
                                      const DelegatePtr& call) {
    auto self = std::static_pointer_cast<OrnAssetManager>(shared_from_this());
    startAssetRoutine([request, fileNames, call, weak = std::weak_ptr<OrnAssetManager>(self)] {
        if (!request->isDone()) return true;
        auto manager = weak.lock();
        if (!manager) return false;
        // Rebuilt on each step, since a handle still pending drops the partial list. Names without
        // a handle are left out, so positions need not match fileNames.
        Values handles;
        for (const std::string& name : fileNames) {
            AssetPtr handle = manager->find(name);
            // Every handle's bundle is stored before the group hears of it.
            if (handle && handle->mRequest) return true;
            if (handle) handles.emplace_back(handle);
        }
        callGuarded(call, handles);
        return false;
    });
}

void OrnAssetManager::clearUnusedAssets() {
    for (const auto& [name, handle] : mCachedAssets)
        if (handle->getRef() <= 0) handle->unload(true);
}

void OrnAssetManager::clearAssetsCachedObjects() {
    for (const auto& [name, handle] : mCachedAssets)
        if (handle->getRef() <= 0) handle->unload(false);
}

std::string OrnAssetManager::dump() {
    std::vector<AssetPtr> inUse, unusedLoaded, usedBefore;
    for (const auto& [name, handle] : mCachedAssets) {
        // The count is tested first, so a handle in use whose bundle failed to load is still
        // listed as in use; at 0, isValid separates loaded from gone.
        if (handle->getRef() > 0)
            inUse.push_back(handle);
        else if (handle->isValid())
            unusedLoaded.push_back(handle);
        else
            usedBefore.push_back(handle);
    }
    auto nameLines = [](const std::vector<AssetPtr>& handles) {
        std::string lines;
        for (const auto& h : handles) lines += "|| 资源名:<color=#ffaa00><b>" + h->mAssetKey + "</b></color>\n";
        return lines;
    };
    std::string text = "<color=#00aaff><b>==================Assets dump begin =======================</b></color>\n\n";
    text += fmt::format("<color=#00ff00><b>---------- 使用中的 assets  ({})-</b></color>\n\n", inUse.size());
    for (const auto& h : inUse)
        text += fmt::format("|| 引用: <color=#00ffff><b>{}</b></color> || 资源名:<color=#ffaa00><b>{}</b></color>\n",
                            h->getRef(), h->mAssetKey);
    text += "\n";
    text +=
        fmt::format("<color=#ffff00><b>---------- 未使用但合法的 assets ({})-</b></color>\n\n", unusedLoaded.size());
    text += nameLines(unusedLoaded) + "\n";
    text += fmt::format("<color=#ffffff><b>---------- 曾经使用过的 assets ({})-</b></color>\n\n", usedBefore.size());
    text += nameLines(usedBefore);
    text += "<color=#00aaff><b>======================Assets dump end!!!!! =======================</b></color>";
    OrnLog::Log(text, OrnLog::LogType::Assets);
    return text;
}

}  // namespace orn
