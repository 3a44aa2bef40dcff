#pragma once
// Ties a handle's release to the destruction of a scene object: when the component goes
// (with its object or on scene change) it releases the handle once.

#include <memory>

#include "assets/asset_handle.h"
#include "engine/scene/behaviour.h"

namespace orn {

namespace engine {
class SceneObject;
}

class OrnAssetReleaser : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnAssetReleaser"; }

    // Adds a releaser for asset to node; with no node, to a new object "assetReleaser" of
    // the current scene. Each call adds its own component, which it returns.
    static std::shared_ptr<OrnAssetReleaser> autoRelease(const AssetPtr& asset,
                                                         const std::shared_ptr<engine::SceneObject>& node);

    void onDestroy() override;

    AssetPtr mAsset;

private:
    void setAsset(AssetPtr asset) { mAsset = std::move(asset); }
};

}  // namespace orn
