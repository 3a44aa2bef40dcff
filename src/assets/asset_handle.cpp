/*
 * Wraps one loaded bundle with a reference count and a by-name cache of the objects loaded from
 * it. Raising from 0 and releasing to 0 pass on through mDependAssets, so a handle in use keeps
 * its dependencies counted. Synchronous loads fill mCachedObject at once; asynchronous ones fill
 * it when the returned request's callAction runs. Each load asks isValid first, as the bundle may
 * be gone while the handle lives on.
 */
#include "assets/asset_handle.h"

#include <fmt/format.h>

#include "core/config.h"
#include "core/log.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_request.h"

namespace orn {

namespace {

void logAssets(const std::string& text) {
    if (OrnConfig::isDebugAssets) OrnLog::Log(text, OrnLog::LogType::Assets);
}

void asyncError(const std::string& text) { OrnLog::LogError("loadAsync资源错误!! " + text, OrnLog::LogType::Assets); }

}  // namespace

bool OrnAsset::isValid() const { return engine::Object::exists(mAssetObject); }

int32_t OrnAsset::increaseRef() {
    // Only the rise from 0 touches the dependencies, so going from 1 to 2 leaves them alone.
    // mRaising stops a walk that comes back here through a cycle, since mRefCount is still 0 until
    // the base call below.
    if (mRefCount == 0 && !mRaising) {
        mRaising = true;
        for (const auto& dependency : mDependAssets)
            if (dependency) dependency->increaseRef();
        mRaising = false;
    }
    return OrnReferenceObject::increaseRef();
}

void OrnAsset::release() {
    // A release reached again through a cycle of dependencies ends here.
    if (mReleasing) return;
    logAssets(fmt::format("释放资源:{}原引用为: {}释放后为:{}", mAssetKey, mRefCount, mRefCount - 1));
    // At 0 the listed dependencies hold no count of this handle's to give back.
    const bool held = mRefCount > 0;
    // With a count of 2 the first release stops here; the second reaches 0 and goes on to the
    // dependencies.
    if (decreaseRef() != 0 || !held) return;
    // The list stays: a later rise from 0 takes the counts again.
    mReleasing = true;
    for (const auto& dependency : mDependAssets)
        if (dependency) dependency->release();
    mReleasing = false;
    logAssets("资源引用为0, 可以释放!!" + mAssetKey);
    mLifeTime = OrnConfig::_ASSETS_LIFE_TIME;
}

void OrnAsset::cacheAll(const EngineObjects& objects) {
    for (const auto& object : objects)
        if (object) mCachedObject.emplace(object->name(), object);
}

EngineObjectPtr OrnAsset::loadAsset(const std::string& name, const std::string& type) {
    if (!isValid()) return nullptr;
    // The cache is keyed by name alone, so type matters only for a name not cached yet.
    if (auto cached = mCachedObject.find(name); cached != mCachedObject.end()) return cached->second;
    auto object = mAssetObject->loadAsset(name, type);
    // Kept under the requested name, whereas cacheAll uses each object's own name; null is not
    // cached, so a failed load is tried again.
    if (object) mCachedObject.emplace(name, object);
    return object;
}

std::optional<EngineObjects> OrnAsset::loadAllAssets(const std::string& type) {
    if (!isValid()) return std::nullopt;
    auto objects = mAssetObject->loadAllAssets(type);
    cacheAll(objects);
    return objects;
}

std::optional<EngineObjects> OrnAsset::loadAssetWithSubAssets(const std::string& name, const std::string& type) {
    if (!isValid()) {
        asyncError(mAssetKey);
        return std::nullopt;
    }
    auto objects = mAssetObject->loadAssetWithSubAssets(name, type);
    cacheAll(objects);
    return objects;
}

namespace {

// A request whose completion action caches what the load yielded.
AssetsRequestPtr cachingRequest(OrnAsset& handle, std::shared_ptr<engine::AssetBundleRequest> load) {
    auto request = std::make_shared<OrnAssetsRequest>(std::move(load));
    std::weak_ptr<engine::AssetBundleRequest> weakLoad = request->mABResRequest;
    // The action holds weak pointers, so a request kept by a caller does not keep the handle
    // alive; if the handle is gone or the load unfinished, nothing is cached.
    request->callAction = [weakHandle = handle.weak_from_this(), weakLoad](const std::shared_ptr<OrnAssetsRequest>&) {
        auto done = weakLoad.lock();
        auto owner = weakHandle.lock();
        if (done && owner && done->isDone())
            for (const auto& object : done->allAssets()) owner->mCachedObject.emplace(object->name(), object);
    };
    return request;
}

}  // namespace

AssetsRequestPtr OrnAsset::loadAssetAsync(const std::string& name, const std::string& type) {
    if (!isValid()) return nullptr;
    if (auto cached = mCachedObject.find(name); cached != mCachedObject.end())
        return std::make_shared<OrnAssetsRequest>(cached->second);
    auto load = mAssetObject->loadAssetAsync(name, type);
    if (!load) {
        asyncError(mAssetKey + " __ " + name);
        return nullptr;
    }
    return cachingRequest(*this, std::move(load));
}

AssetsRequestPtr OrnAsset::loadAllAssetsAsync(const std::string& type) {
    if (!isValid()) return nullptr;
    auto load = mAssetObject->loadAllAssetsAsync(type);
    if (!load) {
        asyncError(mAssetKey);
        return nullptr;
    }
    return cachingRequest(*this, std::move(load));
}

AssetsRequestPtr OrnAsset::loadAssetWithSubAssetsAsync(const std::string& name, const std::string& type) {
    if (!isValid()) {
        asyncError(mAssetKey);
        return nullptr;
    }
    auto load = mAssetObject->loadAssetWithSubAssetsAsync(name, type);
    if (!load) {
        asyncError(mAssetKey);
        return nullptr;
    }
    return cachingRequest(*this, std::move(load));
}

void OrnAsset::unload(bool unloadAB) {
    // The cached objects go even when the bundle stays, so the next loadAsset asks the bundle
    // again.
    mCachedObject.clear();
    if (!unloadAB || !isValid()) return;
    logAssets("************卸载资源: " + mAssetKey);
    mAssetObject->unload(true);
}

}  // namespace orn
