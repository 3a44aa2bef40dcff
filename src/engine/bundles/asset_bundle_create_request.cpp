#include "engine/bundles/asset_bundle_create_request.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/bundles/asset_bundle.h"
#include "engine/log.h"

namespace orn::engine {

namespace {
constexpr uint64_t chunkSize = uint64_t{256} << 10;
}

struct AssetBundleCreateRequest::Result {
    std::shared_ptr<BundleDataSource> source;
    std::optional<AssetBundleIndex> index;
    std::optional<BundleDataSource::FileIdentity> identity;
    std::string why;
};

AssetBundleCreateRequest::AssetBundleCreateRequest(std::string path)
    : path_(std::move(path)), result_(std::make_shared<Result>()) {
    startWork([result = result_, file = AssetBundle::resolvePath(path_)](Progress& progress) {
        auto source = BundleDataSource::openFile(file, result->why);
        if (!source) return;
        result->identity = source->identity();
        std::vector<uint8_t> all, chunk;
        try {
            all.reserve(source->size());
        } catch (const std::exception&) {
            result->why = fmt::format("not enough memory for {} bytes", source->size());
            return;
        }
        for (uint64_t at = 0; at < source->size(); at += chunk.size()) {
            if (progress.cancel) return;
            if (!source->read(at, std::min(chunkSize, source->size() - at), chunk, result->why)) return;
            all.insert(all.end(), chunk.begin(), chunk.end());
            progress.value = float(double(at + chunk.size()) / double(source->size()));
        }
        result->source = BundleDataSource::fromMemory(std::move(all));
        result->index = AssetBundleIndex::read(*result->source, result->why);
    });
}

AssetBundleCreateRequest::~AssetBundleCreateRequest() = default;

void AssetBundleCreateRequest::complete() {
    if (!result_->source) {
        Log::error(fmt::format("AssetBundle: cannot open '{}': {}", AssetBundle::resolvePath(path_), result_->why));
    } else if (!result_->index) {
        Log::error(fmt::format("AssetBundle '{}' refused: {}", path_, result_->why));
    } else {
        bundle_ = AssetBundle::open(path_, std::move(result_->source), std::move(*result_->index), result_->identity);
    }
    result_.reset();
}

std::shared_ptr<AssetBundle> AssetBundleCreateRequest::assetBundle() {
    if (!isDone() || !Object::exists(bundle_)) return nullptr;
    return bundle_;
}

}  // namespace orn::engine
