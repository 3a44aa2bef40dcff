#pragma once
// The asset manager ("AssetsManager"): resolves bundle names to files (the update folder
// first, the streaming-assets folder second), loads them with every bundle they depend on
// according to the manifest, and hands out one shared handle per name. Asynchronous work is
// watched by routines on the boot component, which call the scripts back on the main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/asset_handle.h"
#include "core/module.h"

namespace orn {

namespace engine {
class AssetBundle;
class AssetBundleCreateRequest;
class AssetBundleManifest;
}  // namespace engine

class IOrnAssetManager {
public:
    virtual ~IOrnAssetManager() = default;
    virtual void init(const std::string& manifestName) = 0;
    virtual AssetPtr createAsset(const std::string& fileName, bool needCache) = 0;
    virtual std::optional<std::vector<AssetPtr>> createAssets(const std::vector<std::string>& fileNames,
                                                              bool needCache) = 0;
    virtual AssetsRequestPtr createAssetAsync(const std::string& fileName) = 0;
    virtual AssetsRequestPtr createAssetAsync(const std::string& fileName, const DelegatePtr& call) = 0;
    virtual void createAssetAsync(const std::string& fileName, const std::string& resName, const DelegatePtr& call) = 0;
    virtual AssetsRequestPtr createAssetsAsync(const std::vector<std::string>& fileNames) = 0;
    virtual AssetsRequestPtr createAssetsAsync(const std::vector<std::string>& fileNames, const DelegatePtr& call) = 0;
    virtual void clearUnusedAssets() = 0;
    virtual void clearAssetsCachedObjects() = 0;
    virtual std::string dump() = 0;
};

class OrnAssetManager : public OrnModule, public IOrnAssetManager {
public:
    OrnAssetManager();
    ~OrnAssetManager() override;

    // The base registration, then init(name); true whatever either did.
    bool onRegister(const std::string& name) override;

    void init(const std::string& manifestName) override;
    AssetPtr createAsset(const std::string& fileName, bool needCache = false) override;
    std::optional<std::vector<AssetPtr>> createAssets(const std::vector<std::string>& fileNames,
                                                      bool needCache = false) override;
    AssetsRequestPtr createAssetAsync(const std::string& fileName) override;
    AssetsRequestPtr createAssetAsync(const std::string& fileName, const DelegatePtr& call) override;
    void createAssetAsync(const std::string& fileName, const std::string& resName, const DelegatePtr& call) override;
    AssetsRequestPtr createAssetsAsync(const std::vector<std::string>& fileNames) override;
    AssetsRequestPtr createAssetsAsync(const std::vector<std::string>& fileNames, const DelegatePtr& call) override;
    void clearUnusedAssets() override;
    void clearAssetsCachedObjects() override;
    // Logs the report in the Assets category and returns it.
    std::string dump() override;

    // The handle of a name, or null.
    AssetPtr find(const std::string& fileName) const;

    std::map<std::string, AssetPtr> mCachedAssets;
    std::shared_ptr<engine::AssetBundleManifest> mBundleManifest;
    std::string ASSETS_ROOT_PATH;
    std::string ASSETS_STREAMING_PATH;

private:
    std::shared_ptr<engine::AssetBundle> _loadBundle(const std::string& fileName) const;
    std::shared_ptr<engine::AssetBundleCreateRequest> _loadBundleAsync(const std::string& fileName) const;
    std::string bundlePath(const std::string& fileName) const;
    std::vector<std::string> dependenciesOf(const std::string& fileName) const;
    AssetPtr handleFor(const std::string& fileName);
    // Starts the asynchronous load of a handle that is neither loaded nor pending.
    AssetsRequestPtr startLoad(const AssetPtr& handle);

    // The per-frame routines, run on the boot component.
    void _lookupAssetRequest(const AssetsRequestPtr& request, const AssetPtr& handle);
    void _lookupAssetRequestAndLoadRes(const AssetsRequestPtr& request, const AssetPtr& handle,
                                       const std::string& resName, const DelegatePtr& call);
    void _lookupRequests(const AssetsRequestPtr& request, const std::vector<std::string>& fileNames,
                         const DelegatePtr& call);
};

}  // namespace orn
