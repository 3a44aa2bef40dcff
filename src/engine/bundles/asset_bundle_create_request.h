#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async_operation.h"

namespace orn::engine {

class AssetBundle;

// A bundle file read and checked in the background (progress is the share of the file
// read); the bundle is made on the main thread once the read ended.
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
