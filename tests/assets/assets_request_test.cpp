// Request state over each kind of source.

#include "assets/assets_request.h"

#include <filesystem>

#include <unistd.h>

#include <gmock/gmock.h>

#include "core/thread_data.h"
#include "engine/application.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_request.h"
#include "engine/bundles/asset_bundle_writer.h"
#include "engine/bundles/resources.h"
#include "engine/bundles/text_asset.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace orn {
namespace {

// A sub-request that reports what it is told.
class FixedRequest : public IOrnAssetsRequest {
public:
    FixedRequest(bool done, float progress) : mDone(done), mProgress(progress) {}
    bool isDone() override { return mDone; }
    RequestAsset asset() override { return {}; }
    float progress() override { return mProgress; }
    void release() override {}
    void call() override {}

private:
    bool mDone;
    float mProgress;
};

TEST(AssetsRequestTest, CompositeProgressIsTheMeanWithDoneAndAbsentCountingOne) {
    // A done part counts as 1 even though it reports 0.0 itself, so the mean is (1 + 0.25 + 0.25)
    // / 3 = 0.5. Averaging the raw progress values would give about 0.17.
    OrnAssetsRequest composite(std::vector<AssetsRequestPtr>{std::make_shared<FixedRequest>(true, 0.0f),
                                                             std::make_shared<FixedRequest>(false, 0.25f),
                                                             std::make_shared<FixedRequest>(false, 0.25f)});
    EXPECT_FLOAT_EQ(composite.progress(), 0.5f);
    EXPECT_FALSE(composite.isDone());
    // A null part must not be dereferenced and counts as done, so the mean is (1 + 1) / 2 = 1.
    OrnAssetsRequest withAbsent(std::vector<AssetsRequestPtr>{nullptr, std::make_shared<FixedRequest>(true, 0)});
    EXPECT_TRUE(withAbsent.isDone());
    EXPECT_FLOAT_EQ(withAbsent.progress(), 1.0f);
}

TEST(AssetsRequestTest, ObjectJobAndAssetLoadSources) {
    engine::Engine::instance().reset();
    auto object = engine::SceneObject::create("ready");
    // The cast to the engine's base Object pointer selects the constructor for an object that is
    // already there, which makes the request done from the start.
    OrnAssetsRequest ready{std::shared_ptr<engine::Object>(object)};
    EXPECT_TRUE(ready.isDone());
    EXPECT_EQ(ready.asset().object, object);
    // Such a request is done yet reports progress 0, which is why a composite has to ask isDone()
    // before it uses progress().
    EXPECT_EQ(ready.progress(), 0.0f);

    // The job is never run here. The test flips its flag by hand, which shows that the request
    // reads the shared job's state live instead of copying it at construction.
    auto job = std::make_shared<OrnThreadData>(nullptr, nullptr, Values{});
    OrnAssetsRequest jobRequest(job);
    EXPECT_FALSE(jobRequest.isDone());
    job->isDone = true;
    EXPECT_TRUE(jobRequest.isDone());
    EXPECT_EQ(jobRequest.asset().object, nullptr);

    engine::AssetBundleWriter writer;
    writer.addText("a", "1");
    writer.addText("b", "2");
    auto bundle = engine::AssetBundle::loadFromMemory("two", writer.bytes());
    // Both requests are built from bundle loads. The load of all assets yields an array of two,
    // the load by name a single object, and isArray tells a caller which field to read.
    auto all = std::make_shared<OrnAssetsRequest>(bundle->loadAllAssetsAsync());
    auto one = std::make_shared<OrnAssetsRequest>(bundle->loadAssetAsync("b"));
    while (!all->isDone() || !one->isDone()) std::this_thread::yield();
    EXPECT_TRUE(all->asset().isArray);
    EXPECT_EQ(all->asset().objects.size(), 2u);
    EXPECT_FALSE(one->asset().isArray);
    EXPECT_EQ(one->asset().object, bundle->loadAsset("b"));

    int ran = 0;
    // The comparison adds 1 only if the action is handed the very request it was set on. The
    // capture is by reference, so the request does not hold a shared pointer to itself and can
    // still be freed.
    one->callAction = [&](const std::shared_ptr<OrnAssetsRequest>& self) { ran += self == one; };
    one->call();
    one->call();
    EXPECT_EQ(ran, 1) << "the action runs once";
    engine::Engine::instance().reset();
}

TEST(AssetsRequestTest, BuiltInResourcesLoadFromTheResourcesBundle) {
    engine::Engine::instance().reset();
    // The process id keeps test processes that run at the same time out of one another's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("orn-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::AssetBundleWriter writer;
    writer.addText("splash", "built in");
    ASSERT_TRUE(writer.write((folder / "resources").string()));
    const std::string saved = engine::Application::settings().dataPath;
    // The bundle file is already written when dataPath starts to point at its folder, so the load
    // below finds it under the name "resources".
    engine::Application::settings().dataPath = folder.string();
    auto request =
        std::make_shared<OrnAssetsRequest>(OrnAssetsRequest::ResourceLoad{engine::Resources::loadAsync("splash")});
    while (!request->isDone()) std::this_thread::yield();
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(request->asset().object);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "built in");
    // This compares pointers: a blocking load after the asynchronous one has to return the same
    // object, not a second copy.
    EXPECT_EQ(engine::Resources::load("splash"), text);
    engine::Application::settings().dataPath = saved;
    engine::Engine::instance().reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orn
