/*
 * Loads a bundle file in two steps. The background work opens the file and reads its index into a
 * shared Result; complete then logs the failure or makes the bundle through AssetBundle::open.
 */
#include "engine/bundles/asset_bundle_create_request.h"

#include <fmt/format.h>

#include "engine/bundles/asset_bundle.h"
#include "engine/log.h"

namespace orn::engine {

// Held by both the request and its background work, so the work can finish writing even if the
// request is gone.
struct AssetBundleCreateRequest::Result {
    std::shared_ptr<BundleDataSource> source;
    std::optional<AssetBundleIndex> index;
    std::optional<BundleDataSource::FileIdentity> identity;
    std::string why;
};

AssetBundleCreateRequest::AssetBundleCreateRequest(std::string path)
    : path_(std::move(path)), result_(std::make_shared<Result>()) {
    // As the synchronous load: header, table and metadata are read and checked, and the
    // entries stay in the file until they are loaded.
    startWork([result = result_, file = AssetBundle::resolvePath(path_)](Progress&) {
        auto source = BundleDataSource::openFile(file, result->why);
        if (!source) return;
        result->identity = source->identity();
        result->index = AssetBundleIndex::read(*source, result->why);
        // Set even when the index was refused, so that complete can tell an unopened file from a
        // bad one.
        result->source = std::move(source);
    });
}

AssetBundleCreateRequest::~AssetBundleCreateRequest() = default;

void AssetBundleCreateRequest::complete() {
    if (!result_->source) {
        Log::error(fmt::format("AssetBundle: cannot open '{}': {}", AssetBundle::resolvePath(path_), result_->why));
    } else if (!result_->index) {
        Log::error(fmt::format("AssetBundle '{}' refused: {}", path_, result_->why));
    } else {
        // open touches the unlocked set of loaded files, so it is called here and not in the
        // background.
        bundle_ = AssetBundle::open(path_, std::move(result_->source), std::move(*result_->index), result_->identity);
    }
    result_.reset();
}

std::shared_ptr<AssetBundle> AssetBundleCreateRequest::assetBundle() {
    if (!isDone() || !Object::exists(bundle_)) return nullptr;
    return bundle_;
}

}  // namespace orn::engine
