/*
 * Serves named objects from one lazily opened bundle, at once or through a request, and wraps a
 * scene change in an operation. Both lookups go through builtIn(), while a scene load does its
 * real work in complete().
 */
#include "engine/bundles/resources.h"

#include "engine/application.h"
#include "engine/async_operation.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_request.h"
#include "engine/engine.h"

namespace orn::engine {

namespace {

std::shared_ptr<AssetBundle> builtIn() {
    // Weak, so this cache does not keep the bundle alive; once it has expired or been destroyed,
    // the next lookup opens the file again.
    static std::weak_ptr<AssetBundle> opened;
    auto bundle = opened.lock();
    if (Object::exists(bundle)) return bundle;
    bundle = AssetBundle::loadFromFile(Application::settings().dataPath + "/resources");
    opened = bundle;
    return bundle;
}

// A scene change that happens on the main thread when the operation is seen done.
class SceneLoad : public AsyncOperation {
public:
    explicit SceneLoad(int index) : index_(index) {
        // There is nothing to prepare, so the work only reports full progress and leaves the scene
        // change to complete().
        startWork([](Progress& progress) { progress.value = 1.0f; });
    }
    ~SceneLoad() override = default;

protected:
    void complete() override { Engine::instance().loadScene(index_); }

private:
    int index_;
};

}  // namespace

std::shared_ptr<Object> Resources::load(std::string_view name, std::string_view type) {
    auto bundle = builtIn();
    return bundle ? bundle->loadAsset(name, type) : nullptr;
}

std::shared_ptr<AssetBundleRequest> Resources::loadAsync(std::string_view name, std::string_view type) {
    auto bundle = builtIn();
    return bundle ? bundle->loadAssetAsync(name, type) : nullptr;
}

std::shared_ptr<AsyncOperation> Resources::loadSceneAsync(int index) { return std::make_shared<SceneLoad>(index); }

}  // namespace orn::engine
