/*
 * Loads bundle entries in two steps: the constructor starts a worker that reads raw bytes into a
 * shared item list, and complete() turns them into objects. The worker holds the list, the ranges
 * and the source, but neither the request nor the bundle.
 */
#include "engine/bundles/asset_bundle_request.h"

#include "engine/bundles/asset_bundle.h"

namespace orn::engine {

AssetBundleRequest::AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::vector<std::string> names)
    : bundle_(bundle), items_(std::make_shared<std::vector<Item>>()) {
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    for (auto& name : names) {
        // Every name must be in the bundle's index, as the result is used unchecked. ranges[i]
        // belongs to item i.
        const auto* entry = bundle->index_.find(name);
        ranges.emplace_back(entry->offset, entry->size);
        items_->push_back({std::move(name), {}, false});
    }
    startWork([items = items_, ranges, source = bundle->source_](Progress& progress) {
        std::string why;
        for (std::size_t i = 0; i < items->size() && !progress.cancel; ++i) {
            (*items)[i].read = source->read(ranges[i].first, ranges[i].second, (*items)[i].bytes, why);
            progress.value = float(i + 1) / float(items->size());
        }
    });
}

AssetBundleRequest::~AssetBundleRequest() = default;

void AssetBundleRequest::complete() {
    auto bundle = bundle_.lock();
    if (Object::exists(bundle)) {
        for (Item& item : *items_) {
            auto object = bundle->cached(item.name);
            // An object cached meanwhile wins over the bytes read here. An item whose read failed
            // or was cancelled goes through loadEntry instead; one that still gives no object is
            // left out of assets_.
            if (!object)
                object = item.read ? bundle->store(*bundle->index_.find(item.name), std::move(item.bytes))
                                   : bundle->loadEntry(*bundle->index_.find(item.name));
            if (object) assets_.push_back(std::move(object));
        }
    }
    items_.reset();
}

std::shared_ptr<Object> AssetBundleRequest::asset() const { return assets_.empty() ? nullptr : assets_.front(); }

}  // namespace orn::engine
