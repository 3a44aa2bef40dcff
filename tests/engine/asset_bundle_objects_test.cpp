// Objects of every engine kind out of a bundle, synchronously and in the background.

#include <gmock/gmock.h>

#include "bundle_test_folder.h"
#include "engine/audio/audio_clip.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_create_request.h"
#include "engine/bundles/asset_bundle_manifest.h"
#include "engine/bundles/asset_bundle_request.h"
#include "engine/bundles/asset_bundle_writer.h"
#include "engine/bundles/text_asset.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::string> namesOf(const std::vector<std::shared_ptr<Object>>& objects) {
    std::vector<std::string> names;
    for (const auto& o : objects) names.push_back(o->name());
    return names;
}

// Supplies one bundle with an entry of each common kind, and a folder to write bundles to.
class AssetBundleObjectsTest : public EngineTest {
protected:
    // The order of the calls matters: tests expect loadAllAssets() to follow the order of the
    // entries, and a load with sub-objects to follow the order of the addSubObject() calls, with
    // hero_mat before hero_skin. The material refers to its texture by entry name.
    static AssetBundleWriter everyKind() {
        AssetBundleWriter writer;
        writer.addText("readme", "hello");
        writer.add("hero", AssetKind::Template, bytesOf(R"({"name":"Hero","position":[1,2,3],"components":["Behaviour"],
                              "children":[{"name":"Sword","active":false}]})"));
        // Two pixels by one at four bytes each need exactly these 8 bytes.
        writer.add("hero_skin", AssetKind::Texture, Texture::encode(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
        writer.add("hero_mat", AssetKind::Material,
                   bytesOf(R"({"shader":"Unlit","floats":{"_Alpha":0.5},"textures":{"_MainTex":"hero_skin"}})"));
        writer.add("step", AssetKind::AudioClip, {0x40, 0x1F, 0, 0, 1, 0, 0x10, 0, 0xF0, 0xFF});
        writer.addSubObject("hero", "hero_mat");
        writer.addSubObject("hero", "hero_skin");
        return writer;
    }

    // Returns the path of the stored file, which the tests pass on to the loaders.
    std::string write(const AssetBundleWriter& writer, const std::string& name = "every.bundle") {
        return folder.store(writer.bytes(), name);
    }

    BundleTestFolder folder;
};

TEST_F(AssetBundleObjectsTest, EveryKindLoadsAsItsEngineType) {
    auto bundle = AssetBundle::loadFromFile(write(everyKind()));
    ASSERT_TRUE(bundle);
    // loadAsset() returns the common base type, so each kind is checked by a cast that gives null
    // if the loader made something else.
    auto hero = std::dynamic_pointer_cast<SceneTemplate>(bundle->loadAsset("hero"));
    ASSERT_TRUE(hero);
    auto copy = hero->instantiate();
    EXPECT_EQ(copy->name(), "Hero");
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(copy->getComponent("Behaviour"));
    // The child count is asserted before child(0) is used, so a template that lost its child fails
    // here without reaching for one that isn't there.
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_FALSE(copy->transform().child(0)->sceneObject().activeSelf());
    EXPECT_NE(hero->instantiate(), copy) << "each instantiation is a new object";

    auto skin = std::dynamic_pointer_cast<Texture2D>(bundle->loadAsset("hero_skin", "Texture"));
    ASSERT_TRUE(skin) << "bundle textures are 2D textures";
    EXPECT_EQ(skin->width(), 2u);
    EXPECT_EQ(skin->name(), "hero_skin");
    EXPECT_THAT(skin->pixels(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    // Pixel 1 begins at byte 4 of the data, whose value is 5.
    EXPECT_EQ(skin->getPixels32()[1].r, 5) << "readable as painted pixels";
    auto material = std::dynamic_pointer_cast<Material>(bundle->loadAsset("hero_mat"));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader()->name(), "Unlit");
    EXPECT_EQ(material->floats().at("_Alpha"), 0.5);
    // The material keeps the entry name of its texture, not the texture object.
    EXPECT_EQ(material->textures().at("_MainTex"), "hero_skin");
    auto clip = std::dynamic_pointer_cast<AudioClip>(bundle->loadAsset("step"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 8000);
    // Samples are 16-bit values divided by 32768, so 16 becomes about 0.00049. Such a division by
    // a power of two is exact in a float, which is why the test can compare without a tolerance.
    EXPECT_THAT(clip->data(), ElementsAre(16 / 32768.0f, -16 / 32768.0f));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(AssetBundleObjectsTest, TypesSubObjectsAndTheCacheSelect) {
    auto bundle = AssetBundle::loadFromFile(write(everyKind()));
    ASSERT_TRUE(bundle);
    // The name exists, but a type that doesn't match gives null and not an object of another kind.
    EXPECT_EQ(bundle->loadAsset("hero_skin", "Material"), nullptr) << "another type";
    EXPECT_THAT(namesOf(bundle->loadAllAssets()), ElementsAre("readme", "hero", "hero_skin", "hero_mat", "step"));
    EXPECT_THAT(namesOf(bundle->loadAllAssets("Texture")), ElementsAre("hero_skin"));
    // The asset itself comes first, then its sub-objects.
    auto withSubs = bundle->loadAssetWithSubAssets("hero");
    EXPECT_THAT(namesOf(withSubs), ElementsAre("hero", "hero_mat", "hero_skin"));
    EXPECT_EQ(withSubs[0], bundle->loadAsset("hero")) << "one object per entry while it lives";
    // The type filter applies to the main asset too: hero is a template, so it drops out and only
    // its material remains.
    EXPECT_THAT(namesOf(bundle->loadAssetWithSubAssets("hero", "Material")), ElementsAre("hero_mat"));
    EXPECT_THAT(bundle->loadAssetWithSubAssets("absent"), IsEmpty());
}

// The bundle itself opens, since the bytes of an object are read only when that object is loaded.
// loadAllAssets() then skips each bad entry with one error and still returns the good one. Errors
// come in entry order, so errors()[1] belongs to the empty texture and errors()[3] to the deep
// material.
TEST_F(AssetBundleObjectsTest, BadObjectBytesAreLoggedNotLoaded) {
    AssetBundleWriter writer;
    // A 4 by 4 texture needs 4 * 4 * 4 = 64 bytes, and only 3 are given.
    writer.add("short texture", AssetKind::Texture, Texture::encode(4, 4, {1, 2, 3}));
    writer.add("empty texture", AssetKind::Texture, Texture::encode(0, 0, {}));
    writer.add("bad template", AssetKind::Template, bytesOf(R"({"position":[1]})"));
    // A hundred nested arrays go past the depth the reader accepts, so it has to stop with an
    // error and not recurse as far as the input asks.
    writer.add("deep material", AssetKind::Material, bytesOf(std::string(100, '[') + std::string(100, ']')));
    writer.add("silent clip", AssetKind::AudioClip, {0, 0, 0, 0, 1, 0});
    writer.addText("fine", "ok");
    auto bundle = AssetBundle::loadFromFile(write(writer));
    ASSERT_TRUE(bundle);
    EXPECT_THAT(namesOf(bundle->loadAllAssets()), ElementsAre("fine"));
    ASSERT_EQ(errors().size(), 5u);
    EXPECT_THAT(errors()[1], HasSubstr("each side is 1 to 16384"));
    EXPECT_THAT(errors()[3], HasSubstr("deeper"));
}

TEST_F(AssetBundleObjectsTest, ManifestListsDirectAndIndirectDependenciesAndSurvivesCycles) {
    AssetBundleWriter writer;
    writer.add(std::string(AssetBundleFormat::manifestName), AssetKind::Manifest,
               bytesOf(R"({"bundles":[{"name":"ui","dependencies":["common","fonts"]},
                                      {"name":"common","dependencies":["base"]},
                                      {"name":"fonts"},{"name":"base"},
                                      {"name":"a","dependencies":["b"]},{"name":"b","dependencies":["a"]}]})"));
    auto bundle = AssetBundle::loadFromFile(write(writer, "manifest"));
    ASSERT_TRUE(bundle);
    auto manifest = std::dynamic_pointer_cast<AssetBundleManifest>(
        bundle->loadAsset(AssetBundleFormat::manifestName, "AssetBundleManifest"));
    ASSERT_TRUE(manifest);
    EXPECT_THAT(manifest->getAllAssetBundles(), ElementsAre("ui", "common", "fonts", "base", "a", "b"));
    EXPECT_THAT(manifest->getDirectDependencies("ui"), ElementsAre("common", "fonts"));
    // Each dependency is followed to its end before the next one: common, then its own base, then
    // fonts.
    EXPECT_THAT(manifest->getAllDependencies("ui"), ElementsAre("common", "base", "fonts"));
    // a needs b and b needs a. The walk stops at a bundle it has already met and leaves the
    // starting one out of its own list, so only b remains.
    EXPECT_THAT(manifest->getAllDependencies("a"), ElementsAre("b"));
    EXPECT_THAT(manifest->getAllDependencies("unknown"), IsEmpty());
}

TEST_F(AssetBundleObjectsTest, AFileLoadedOnceIsRefusedUntilUnloaded) {
    const std::string path = write(everyKind());
    auto bundle = AssetBundle::loadFromFile(path);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(AssetBundle::loadFromFile(path), nullptr);
    // The background load is refused as well, but later: the caller gets a request that finishes
    // with a null bundle, and the reason goes to the log as the second error.
    auto request = AssetBundle::loadFromFileAsync(path);
    while (!request->isDone()) std::this_thread::yield();
    EXPECT_EQ(request->assetBundle(), nullptr);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_THAT(errors()[1], HasSubstr("already loaded"));
    // Unloading is what frees the file. The variable still holds the bundle object, and the load
    // below succeeds all the same.
    bundle->unload(false);
    EXPECT_TRUE(AssetBundle::loadFromFile(path));
}

TEST_F(AssetBundleObjectsTest, BackgroundLoadsReportProgressAndYieldTheSameObjects) {
    AssetBundleWriter writer = everyKind();
    // 3 MiB of text give the background load some work, so that polling has a chance to see it
    // under way. The test also holds if no poll does, since the list of seen values may be empty.
    writer.add("big", AssetKind::Text, std::vector<uint8_t>(3u << 20, 'x'));
    const std::string path = write(writer);
    auto create = AssetBundle::loadFromFileAsync(path);
    std::vector<float> seen;
    while (!create->isDone()) seen.push_back(create->progress());
    EXPECT_EQ(create->progress(), 1.0f);
    for (float p : seen) EXPECT_LT(p, 1.0f);
    auto bundle = create->assetBundle();
    ASSERT_TRUE(bundle);
    // Asking a finished request again returns the same bundle and doesn't open another.
    EXPECT_EQ(create->assetBundle(), bundle);

    auto one = bundle->loadAssetAsync("hero_skin");
    auto all = bundle->loadAllAssetsAsync("Texture");
    auto subs = bundle->loadAssetWithSubAssetsAsync("hero");
    for (auto* request : {one.get(), all.get(), subs.get()})
        while (!request->isDone()) std::this_thread::yield();
    // Background and direct loads share one cache, so both give the same object.
    EXPECT_EQ(one->asset(), bundle->loadAsset("hero_skin"));
    EXPECT_THAT(namesOf(all->allAssets()), ElementsAre("hero_skin"));
    EXPECT_THAT(namesOf(subs->allAssets()), ElementsAre("hero", "hero_mat", "hero_skin"));
    EXPECT_EQ(one->progress(), 1.0f);

    // The bundle is unloaded while this request may still be waiting. The request must finish even
    // so, or the loop below would never end, and its asset is null.
    auto late = bundle->loadAssetAsync("readme");
    bundle->unload(true);
    while (!late->isDone()) std::this_thread::yield();
    EXPECT_EQ(late->asset(), nullptr) << "the bundle went away meanwhile";
    // Once the bundle is unloaded there is no request at all, so a caller has to check for null
    // before polling.
    EXPECT_EQ(bundle->loadAssetAsync("readme"), nullptr);
}

TEST_F(AssetBundleObjectsTest, MissingFilesFailInTheBackgroundToo) {
    // A missing file still gives a request; the failure shows in its null bundle and in the log.
    auto request = AssetBundle::loadFromFileAsync((folder.path / "absent").string());
    while (!request->isDone()) std::this_thread::yield();
    EXPECT_EQ(request->assetBundle(), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("cannot open"));
}

TEST_F(AssetBundleObjectsTest, BundlesOpenFromMemory) {
    auto bundle = AssetBundle::loadFromMemory("in memory", everyKind().bytes());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(bundle->loadAsset("readme"))->text(), "hello");
    // The first bundle is still open here, yet the same bytes load a second time; a file would be
    // refused.
    EXPECT_TRUE(AssetBundle::loadFromMemory("twice", everyKind().bytes())) << "memory has no file identity";
    EXPECT_EQ(AssetBundle::loadFromMemory("junk", {1, 2, 3}), nullptr);
}

}  // namespace
}  // namespace orn::engine::testing
