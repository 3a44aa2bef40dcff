#pragma once
// A pollable asynchronous asset request over exactly one source: an engine bundle load, an
// engine load of objects from a bundle, a built-in resource load, a scene load, an object
// already at hand, a worker-thread job, or a list of requests (a composite).

#include <functional>
#include <memory>
#include <vector>

#include "core/thread_data.h"
#include "engine/host_object.h"

namespace orn {

namespace engine {
class AssetBundleCreateRequest;
class AssetBundleRequest;
class AsyncOperation;
class Object;
}  // namespace engine

// What a request yields: one object, an array of them (loads of several objects), or
// nothing.
struct RequestAsset {
    std::shared_ptr<HostObject> object;
    std::vector<std::shared_ptr<HostObject>> objects;
    bool isArray = false;
};

class IOrnAssetsRequest : public HostObject {
public:
    virtual bool isDone() = 0;
    virtual RequestAsset asset() = 0;
    virtual float progress() = 0;
    virtual void release() = 0;
    virtual void call() = 0;
};

using AssetsRequestPtr = std::shared_ptr<IOrnAssetsRequest>;

class OrnAssetsRequest : public IOrnAssetsRequest, public std::enable_shared_from_this<OrnAssetsRequest> {
public:
    using Action = std::function<void(const std::shared_ptr<OrnAssetsRequest>&)>;
    struct ResourceLoad {
        std::shared_ptr<engine::AssetBundleRequest> request;
    };
    struct SceneLoad {
        std::shared_ptr<engine::AsyncOperation> request;
    };

    explicit OrnAssetsRequest(std::shared_ptr<engine::AssetBundleRequest> request);
    explicit OrnAssetsRequest(std::shared_ptr<engine::AssetBundleCreateRequest> request);
    explicit OrnAssetsRequest(ResourceLoad load);
    explicit OrnAssetsRequest(SceneLoad load);
    explicit OrnAssetsRequest(std::shared_ptr<engine::Object> object);
    explicit OrnAssetsRequest(ThreadDataPtr job);
    explicit OrnAssetsRequest(std::vector<AssetsRequestPtr> requests);
    ~OrnAssetsRequest() override;

    bool isDone() override;
    RequestAsset asset() override;
    float progress() override;
    void release() override {}
    // Runs callAction once with the request, clearing it first.
    void call() override;

    std::shared_ptr<engine::AssetBundleRequest> mABResRequest;
    std::shared_ptr<engine::AssetBundleCreateRequest> mABRequest;
    std::shared_ptr<engine::AssetBundleRequest> mResRequest;
    std::shared_ptr<engine::AsyncOperation> mLevelRequest;
    std::shared_ptr<engine::Object> mObject;
    ThreadDataPtr mThreadData;
    std::vector<AssetsRequestPtr> mAssetRequests;
    bool mIsComposite = false;
    Action callAction;
};

}  // namespace orn
