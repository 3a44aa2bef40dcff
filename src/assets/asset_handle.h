#pragma once
// The one shared handle per bundle name: the loaded bundle, the handles it depends on, a
// reference count, the objects already loaded from it by name, and the pending
// asynchronous load with the callbacks waiting for it.
//
// Counting: a handle holds one count on each listed dependency exactly while its own count
// is above 0, so a dependency of a handle in use is never swept: the rise from 0 takes the
// counts, the release to 0 gives them back and keeps the list for the next rise. A release
// at 0 gives nothing back. A dependency that would close a cycle back to a handle being
// created is not listed (and not counted), so cycles neither recurse nor keep each other.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets_request.h"
#include "core/delegate.h"
#include "core/reference_object.h"

namespace orn {

namespace engine {
class AssetBundle;
class Object;
}  // namespace engine

using EngineObjectPtr = std::shared_ptr<engine::Object>;
using EngineObjects = std::vector<EngineObjectPtr>;

class IOrnAsset {
public:
    virtual ~IOrnAsset() = default;
    virtual bool isValid() const = 0;
    virtual int32_t increaseRef() = 0;
    virtual void release() = 0;
    // type: an engine type name; empty or "Object" for every kind.
    virtual EngineObjectPtr loadAsset(const std::string& name, const std::string& type) = 0;
    virtual std::optional<EngineObjects> loadAllAssets(const std::string& type) = 0;
    virtual AssetsRequestPtr loadAssetAsync(const std::string& name, const std::string& type) = 0;
    virtual AssetsRequestPtr loadAllAssetsAsync(const std::string& type) = 0;
    virtual std::optional<EngineObjects> loadAssetWithSubAssets(const std::string& name, const std::string& type) = 0;
    virtual AssetsRequestPtr loadAssetWithSubAssetsAsync(const std::string& name, const std::string& type) = 0;
    virtual void unload(bool unloadAB) = 0;
};

class OrnAsset : public OrnReferenceObject, public IOrnAsset, public std::enable_shared_from_this<OrnAsset> {
public:
    explicit OrnAsset(std::string key = {}) : mAssetKey(std::move(key)) {}

    bool isValid() const override;
    // From 0, raises the listed dependencies first.
    int32_t increaseRef() override;
    void release() override;
    EngineObjectPtr loadAsset(const std::string& name, const std::string& type = {}) override;
    std::optional<EngineObjects> loadAllAssets(const std::string& type = {}) override;
    AssetsRequestPtr loadAssetAsync(const std::string& name, const std::string& type = {}) override;
    AssetsRequestPtr loadAllAssetsAsync(const std::string& type = {}) override;
    std::optional<EngineObjects> loadAssetWithSubAssets(const std::string& name, const std::string& type = {}) override;
    AssetsRequestPtr loadAssetWithSubAssetsAsync(const std::string& name, const std::string& type = {}) override;
    void unload(bool unloadAB) override;
    float getLife() const { return mLifeTime; }

    std::shared_ptr<engine::AssetBundle> mAssetObject;
    std::string mAssetKey;
    float mLifeTime = 0.0f;
    std::vector<std::shared_ptr<OrnAsset>> mDependAssets;
    std::map<std::string, EngineObjectPtr> mCachedObject;
    AssetsRequestPtr mRequest;
    std::vector<DelegatePtr> mCalls;

    // Set while the manager creates this handle, so a dependency cycle stops here.
    bool mCreating = false;

private:
    // Caches objects under their own names; a name already cached keeps its first object.
    void cacheAll(const EngineObjects& objects);
    bool mReleasing = false;
    bool mRaising = false;
};

using AssetPtr = std::shared_ptr<OrnAsset>;

}  // namespace orn
