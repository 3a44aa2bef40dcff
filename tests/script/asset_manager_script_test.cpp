// The asset manager driven from Lua in a booted host, over bundles built by `orn bundle`
// from the example game's description.

#include <chrono>

#include <gtest/gtest.h>

#include "app/bundle_command.h"
#include "engine/engine.h"
#include "host_fixture.h"

namespace orn::test {
namespace {

namespace fs = std::filesystem;

// Writes the bundles and Main.lua into the data folder before booting, because Main creates and
// registers the manager. Tests then reach it through the Lua global manager, with F for the
// framework table. Globals last from one run call to the next, locals do not.
class AssetManagerScriptTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        const fs::path bundles = fs::path(ORN_SOURCE_DIR) / "examples/assets/bundles";
        ASSERT_EQ(app::buildBundles({bundles.string(), (dataDir / "Assets").string()}), 0);
        writeLoose("Main.lua", R"lua(
            F = OrnFramework
            function Main()
                manager = F.OrnAssetManager()
                manager:register("AssetsManager")
            end
        )lua");
        ASSERT_TRUE(boot());
    }
    // Frames until the Lua condition holds; false after ten seconds.
    bool frameUntil(const std::string& condition) {
        // Measured in real time, not frames, so a load that never ends fails the test instead of
        // hanging it. The condition is put behind return, so it must be a Lua expression.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!run("return " + condition)[0].truthy()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            frames(1);
        }
        return true;
    }
};

TEST_F(AssetManagerScriptTest, AScriptLoadsInstantiatesReleasesAndSweeps) {
    // Asks twice for the same bundle, once with a plain function and once with a delegate. Both
    // calls share one request, yet both callbacks run.
    run(R"lua(
        calls = {}
        request = manager:createAssetAsync("hero", function(h) calls[#calls + 1] = h end)
        same = manager:createAssetAsync("hero", F.OrnDelegate(function(h) calls[#calls + 1] = "second" end))
    )lua");
    EXPECT_TRUE(run("return request == same")[0].truthy());
    // Accepts a load that is already complete, so the check does not depend on its speed.
    EXPECT_TRUE(run("return request.progress < 1 or request.isDone")[0].truthy());
    ASSERT_TRUE(frameUntil("#calls == 2"));
    Values out = run(R"lua(
        local hero = calls[1]
        local template = hero:loadAsset("Hero")
        local copy = template:Instantiate()
        local subs = hero:loadAssetWithSubAssets("Hero")
        local texture = manager:getAsset("fx"):loadAsset("glow", "Texture")
        return calls[2], hero:getRef(), #hero.mDependAssets, copy.name, #subs, subs[2].shader.name, texture.width,
               request.isDone, request.progress, request.asset == hero.mAssetObject
    )lua");
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[0].asString(), "second");
    // One reference for each createAssetAsync call; the loads in the script above add none.
    EXPECT_EQ(out[1].asInteger(), 2);
    EXPECT_EQ(out[2].asInteger(), 2);
    EXPECT_EQ(out[3].asString(), "Hero");
    EXPECT_EQ(out[4].asInteger(), 2);
    EXPECT_EQ(out[5].asString(), "Unlit/Texture");
    EXPECT_EQ(out[6].asInteger(), 2);
    EXPECT_TRUE(out[7].truthy());
    EXPECT_EQ(out[8].asNumber(), 1.0);
    EXPECT_TRUE(out[9].truthy());
    // The texture functions take an id, so ObjectToID first turns the object into one.
    Values painted = run(R"lua(
        local T = LuaUtils.Texture2DEx
        local id = LuaUtils.Common.ObjectToID(0, manager:getAsset("fx"):loadAsset("glow", "Texture"))
        T.SetPixel_Ex(id, 0, 0, 1, 0, 0, 1)
        return T.get_format(id), T.GetPixel(id, 0, 0).r
    )lua");
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0].asInteger(), 4) << "a bundle texture is an RGBA32 2D texture";
    EXPECT_EQ(painted[1].asNumber(), 1.0);

    // Two releases bring the count from 2 to 0, so the sweep unloads hero and also common, on
    // which it depends. The dump then counts three formerly used assets: hero and its two
    // dependencies. The final true makes find search for plain text, as the brackets would
    // otherwise be read as a pattern.
    out = run(R"lua(
        local hero = calls[1]
        hero:release()
        hero:release()
        manager:clearUnusedAssets()
        local text = manager:dump()
        return hero:isValid(), manager:getAsset("common"):isValid(), text:find("曾经使用过的 assets (3)", 1, true) ~= nil
    )lua");
    EXPECT_FALSE(out[0].truthy());
    EXPECT_FALSE(out[1].truthy());
    EXPECT_TRUE(out[2].truthy());
}

TEST_F(AssetManagerScriptTest, AReleaserGivesTheHandleBackOnSceneChange) {
    // The handle is kept in a global so that its count can be read after the scene change, when
    // the count has dropped from 1 to 0.
    Values out = run(R"lua(
        local ui = manager:createAsset("ui")
        local before = ui:getRef()
        F.OrnAssetReleaser.autoRelease(ui, nil)
        handle = ui
        return before, Engine.SceneObject.Find("assetReleaser") ~= nil
    )lua");
    EXPECT_EQ(out[0].asInteger(), 1);
    EXPECT_TRUE(out[1].truthy());
    engine::Engine::instance().loadScene(1);
    EXPECT_EQ(run("return handle:getRef()")[0].asInteger(), 0);
    run("handle = nil");
}

TEST_F(AssetManagerScriptTest, TheManagerHandlesAndRequestsShowTheirStateAsObjects) {
    // Sets fields of the handle from Lua and sees them take effect in its methods: mLifeTime 5
    // comes back from getLife. A request built around a bundle load keeps it as mABRequest and
    // leaves the other three request fields nil.
    Values out = run(R"lua(
        local hero = manager:createAsset("hero")
        local texture = manager:getAsset("fx"):loadAsset("glow")
        local cached = manager.mCachedAssets
        local manifest = manager.mBundleManifest
        hero.mCachedObject = { glow = texture }
        hero.mLifeTime = 5
        local calls = { F.OrnDelegate(function() end) }
        hero.mCalls = calls
        local request = manager:createAssetAsync("ui")
        local bundleLoad = request.mAssetRequests[1].mABRequest
        local wrapped = F.OrnAssetsRequest(bundleLoad)
        return cached.hero == hero, cached.common == manager:getAsset("common"),
               #manifest:GetAllDependencies("hero"), hero.mCachedObject.glow == texture, hero:loadAsset("glow") == texture,
               #hero.mCalls, hero:getLife(), wrapped.mABRequest == bundleLoad, wrapped.mABResRequest == nil,
               wrapped.mResRequest == nil, wrapped.mLevelRequest == nil
    )lua");
    ASSERT_EQ(out.size(), 11u);
    EXPECT_TRUE(out[0].truthy());
    EXPECT_TRUE(out[1].truthy());
    EXPECT_EQ(out[2].asInteger(), 2);
    EXPECT_TRUE(out[3].truthy());
    EXPECT_TRUE(out[4].truthy()) << "a cache set by the script answers loads";
    EXPECT_EQ(out[5].asInteger(), 1);
    EXPECT_EQ(out[6].asNumber(), 5.0);
    for (std::size_t i = 7; i < out.size(); ++i) EXPECT_TRUE(out[i].truthy()) << i;
    run("manager:getAsset('hero').mCalls = {}");
    // Lets the ui load started above finish before the engine is reset.
    ASSERT_TRUE(frameUntil("manager:getAsset('ui').mRequest == nil"));
}

}  // namespace
}  // namespace orn::test
