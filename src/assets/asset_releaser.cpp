/*
 * Attaches a component to a scene object that releases an asset handle once when it is destroyed.
 */
#include "assets/asset_releaser.h"

#include "engine/scene/scene_object.h"

namespace orn {

std::shared_ptr<OrnAssetReleaser> OrnAssetReleaser::autoRelease(const AssetPtr& asset,
                                                                const std::shared_ptr<engine::SceneObject>& node) {
    auto target = node ? node : engine::SceneObject::create("assetReleaser");
    auto releaser = target->addComponent<OrnAssetReleaser>();
    if (releaser) releaser->setAsset(asset);
    return releaser;
}

void OrnAssetReleaser::onDestroy() {
    if (!mAsset) return;
    // mAsset is emptied before the release, so a second onDestroy releases nothing.
    auto asset = std::move(mAsset);
    mAsset = nullptr;
    asset->release();
}

}  // namespace orn
