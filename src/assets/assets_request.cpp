/*
 * Puts one interface over several kinds of load: a bundle, its assets, a resource, a scene, a job,
 * a ready object or a group of other requests. Each constructor fills the member for its kind, and
 * isDone, asset and progress test those members in turn to find which one is set, so a new kind
 * needs handling in all three. A group puts the same questions to its children.
 */
#include "assets/assets_request.h"

#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_create_request.h"
#include "engine/bundles/asset_bundle_request.h"

namespace orn {

// mABResRequest is for assets out of a bundle, mABRequest for the bundle itself; asset() treats
// them differently.
OrnAssetsRequest::OrnAssetsRequest(std::shared_ptr<engine::AssetBundleRequest> request)
    : mABResRequest(std::move(request)) {}
OrnAssetsRequest::OrnAssetsRequest(std::shared_ptr<engine::AssetBundleCreateRequest> request)
    : mABRequest(std::move(request)) {}
OrnAssetsRequest::OrnAssetsRequest(ResourceLoad load) : mResRequest(std::move(load.request)) {}
OrnAssetsRequest::OrnAssetsRequest(SceneLoad load) : mLevelRequest(std::move(load.request)) {}
OrnAssetsRequest::OrnAssetsRequest(std::shared_ptr<engine::Object> object) : mObject(std::move(object)) {}
OrnAssetsRequest::OrnAssetsRequest(ThreadDataPtr job) : mThreadData(std::move(job)) {}
OrnAssetsRequest::OrnAssetsRequest(std::vector<AssetsRequestPtr> requests)
    : mAssetRequests(std::move(requests)), mIsComposite(true) {}
OrnAssetsRequest::~OrnAssetsRequest() = default;

bool OrnAssetsRequest::isDone() {
    if (mABRequest) return mABRequest->isDone();
    if (mResRequest) return mResRequest->isDone();
    if (mLevelRequest) return mLevelRequest->isDone();
    if (mABResRequest) return mABResRequest->isDone();
    if (mThreadData) return mThreadData->isDone.load();
    // A null child counts as finished. A ready object has no children, so it falls through to true
    // at once.
    for (const auto& request : mAssetRequests)
        if (request && !request->isDone()) return false;
    return true;
}

namespace {

RequestAsset fromLoad(engine::AssetBundleRequest& load) {
    RequestAsset result;
    // Exactly one asset comes back as a single object; none or several give an array, which is
    // empty for none.
    if (load.allAssets().size() == 1) {
        result.object = load.allAssets().front();
    } else {
        result.isArray = true;
        result.objects.assign(load.allAssets().begin(), load.allAssets().end());
    }
    return result;
}

}  // namespace

RequestAsset OrnAssetsRequest::asset() {
    if (mABRequest) return {mABRequest->isDone() ? mABRequest->assetBundle() : nullptr, {}, false};
    if (mResRequest) return {mResRequest->isDone() ? mResRequest->asset() : nullptr, {}, false};
    if (mABResRequest) return mABResRequest->isDone() ? fromLoad(*mABResRequest) : RequestAsset{};
    if (mIsComposite)
        return !mAssetRequests.empty() && mAssetRequests.front() ? mAssetRequests.front()->asset() : RequestAsset{};
    if (mObject) return {mObject, {}, false};
    return {};
}

float OrnAssetsRequest::progress() {
    if (mABRequest) return mABRequest->progress();
    if (mResRequest) return mResRequest->progress();
    if (mLevelRequest) return mLevelRequest->progress();
    if (mABResRequest) return mABResRequest->progress();
    if (!mIsComposite) return 0.0f;
    // An empty group has nothing left to do.
    if (mAssetRequests.empty()) return 1.0f;
    float sum = 0.0f;
    // isDone comes first because some children, such as a ready object, report progress 0 even
    // when done. Children that are done, at 0.5 and null give 2.5 / 3, about 0.83.
    for (const auto& request : mAssetRequests) sum += !request || request->isDone() ? 1.0f : request->progress();
    return sum / float(mAssetRequests.size());
}

void OrnAssetsRequest::call() {
    if (!callAction) return;
    // Taken out and cleared before it runs, so a call() made from inside the action finds nothing
    // and a callAction set there is kept.
    auto action = std::move(callAction);
    callAction = nullptr;
    action(shared_from_this());
}

}  // namespace orn
