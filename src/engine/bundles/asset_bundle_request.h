#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"

namespace orn::engine {

class AssetBundle;
class Object;

// Objects of a bundle whose bytes are read in the background (progress is the share of
// the entries read); they are decoded on the main thread once the reads ended, and the
// bundle's cache gives the same objects as its synchronous loads.
class AssetBundleRequest : public AsyncOperation {
public:
    struct Item {
        std::string name;
        std::vector<uint8_t> bytes;
        bool read = false;
    };

    AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::vector<std::string> names);
    ~AssetBundleRequest() override;

    // Once done: the first loaded object, or nullptr.
    std::shared_ptr<Object> asset() const;
    // Once done: every loaded object, in order.
    const std::vector<std::shared_ptr<Object>>& allAssets() const { return assets_; }

protected:
    void complete() override;

private:
    std::weak_ptr<AssetBundle> bundle_;
    std::shared_ptr<std::vector<Item>> items_;
    std::vector<std::shared_ptr<Object>> assets_;
};

}  // namespace orn::engine
