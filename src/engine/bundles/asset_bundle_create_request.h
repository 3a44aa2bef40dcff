#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async_operation.h"

namespace orn::engine {

class AssetBundle;

// A bundle file opened and its header, table and metadata checked in the background; the
// bundle is made on the main thread once that ended.
class AssetBundleCreateRequest : public AsyncOperation {
public:
    explicit AssetBundleCreateRequest(std::string path);
    ~AssetBundleCreateRequest() override;

    // The bundle once done, or nullptr (logged) when the file could not be loaded.
    std::shared_ptr<AssetBundle> assetBundle();

protected:
    void complete() override;

private:
    struct Result;

    std::string path_;
    std::shared_ptr<Result> result_;
    std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace orn::engine
