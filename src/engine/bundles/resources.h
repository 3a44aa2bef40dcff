#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orn::engine {

class AssetBundleRequest;
class AsyncOperation;
class Object;

// Built-in resources: the objects of the bundle "<dataPath>/resources", opened on first use,
// and asynchronous scene loads.
class Resources {
public:
    // nullptr when there is no such object (the bundle missing is logged once per open).
    static std::shared_ptr<Object> load(std::string_view name, std::string_view type = {});
    static std::shared_ptr<AssetBundleRequest> loadAsync(std::string_view name, std::string_view type = {});
    // Loads the scene index once the returned operation is first polled done.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int index);
};

}  // namespace orn::engine
