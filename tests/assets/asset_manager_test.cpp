// The asset manager as scripts use it: handles, counts, asynchronous loads and callbacks.

#include <gmock/gmock.h>

#include "asset_test_fixture.h"
#include "assets/asset_releaser.h"
#include "core/config.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_writer.h"
#include "engine/bundles/text_asset.h"
#include "engine/scene/scene_template.h"

namespace orn::test {
namespace {

using ::testing::ElementsAre;

// hero needs common and fx; ui needs common; extra stands alone.
constexpr const char* kGame = R"([
  {"name": "common", "objects": [{"name": "greeting", "file": "greeting.txt"}]},
  {"name": "fx", "objects": [{"name": "glow", "kind": "texture", "width": 1, "height": 1}]},
  {"name": "hero", "dependencies": ["common", "fx"],
   "objects": [{"name": "Hero", "kind": "template", "file": "hero.json", "subObjects": ["hero_mat"]},
               {"name": "hero_mat", "kind": "material", "file": "hero_mat.json"}]},
  {"name": "ui", "dependencies": ["common"], "objects": [{"name": "title", "file": "greeting.txt"}]},
  {"name": "extra", "objects": [{"name": "note", "file": "greeting.txt"}]}
])";

// Base of the handle tests. SetUp only writes the source files that kGame names; a test then calls
// build() and makeManager() itself, in that order, because makeManager() loads the manifest
// build() has written.
class AssetManagerTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        source("greeting.txt", "hello");
        source("hero.json", R"({"name": "Hero", "children": [{"name": "Sword"}]})");
        source("hero_mat.json", R"({"shader": "Unlit"})");
    }

    // A callback that records its first argument's key (or "-") in calls.
    DelegatePtr recorder(const std::string& label) {
        // The body captures this, so the delegate may only be called while the fixture lives.
        auto body = std::make_shared<OrnHostCall>([this, label](const Values& p) -> CallResult {
            // Only the label is kept, so calls shows which callbacks ran and in what order, not
            // what they were given.
            calls.push_back(label);
            return std::nullopt;
        });
        return std::make_shared<OrnDelegate>(Values{Value(body)});
    }
    // Looks the names up without creating a handle. An unknown name gives -1, which keeps "no
    // handle" apart from a handle whose count is 0.
    std::vector<int> refs(std::initializer_list<const char*> names) {
        std::vector<int> counts;
        for (const char* name : names) counts.push_back(manager->find(name) ? manager->find(name)->getRef() : -1);
        return counts;
    }

    // Shared by every recorder of a test; labels stand in the order the callbacks ran.
    std::vector<std::string> calls;
};

// Counts traced: creating ui gives ui 1 and common 1; creating hero gives hero 1, common 2 and fx
// 1. Only a count rising from 0 or falling to 0 passes on to the dependencies.
TEST_F(AssetManagerTest, SynchronousCreationSharesOneHandleAndCountsEachListing) {
    build(kGame);
    makeManager();
    auto ui = manager->createAsset("ui");
    ASSERT_TRUE(ui && ui->isValid());
    EXPECT_EQ(manager->createAsset("ui"), ui);
    EXPECT_EQ(ui->getRef(), 1) << "a loaded handle comes back without a raise";
    auto hero = manager->createAsset("hero", true);
    ASSERT_TRUE(hero->isValid());
    EXPECT_EQ(hero->mDependAssets.size(), 2u);
    EXPECT_THAT(refs({"hero", "common", "fx"}), ElementsAre(1, 2, 1)) << "common is listed by ui and hero";
    EXPECT_EQ(hero->mCachedObject.size(), 2u) << "needCache loads every object";

    // The fall from 1 to 0 gives back one count on each listed dependency: common goes from 2 to
    // 1, fx from 1 to 0.
    hero->release();
    EXPECT_THAT(refs({"hero", "common", "fx"}), ElementsAre(0, 1, 0)) << "each dependency released once";
    EXPECT_EQ(hero->mDependAssets.size(), 2u) << "listed still, for the next rise";
    // If this second release were passed on, common would drop to 0 and lose the count that
    // belongs to ui.
    hero->release();
    EXPECT_THAT(refs({"hero", "common", "fx"}), ElementsAre(0, 1, 0)) << "a release at 0 gives nothing back";
    EXPECT_EQ(hero->getLife(), OrnConfig::_ASSETS_LIFE_TIME);
    EXPECT_TRUE(hero->isValid()) << "a release unloads nothing";
    // The sweep unloads what stands at 0, here hero and fx. The handles themselves stay in the
    // manager, so find() still returns them.
    manager->clearUnusedAssets();
    EXPECT_FALSE(hero->isValid());
    EXPECT_FALSE(manager->find("fx")->isValid());
    EXPECT_TRUE(manager->find("common")->isValid()) << "ui still uses common";

    // The rise from 0 to 1 raises the listed dependencies again, so common is back at 2 and fx at
    // 1.
    auto again = manager->createAsset("hero");
    EXPECT_EQ(again, hero) << "the swept handle is reused";
    EXPECT_TRUE(again->isValid());
    EXPECT_THAT(refs({"hero", "common", "fx"}), ElementsAre(1, 2, 1));
    EXPECT_FALSE(log.contains("refused"));
}

// Requests, releases and sweeps of hero (which needs common and fx) in every order that
// matters, with the loads still pending or ended. Whatever the order, a handle holds one
// count on each listed dependency exactly while its own count is above 0, a completion
// never replaces a bundle loaded meanwhile, and the bundles load again after a full sweep.
struct Interleaving {
    const char* label;
    // Steps run in order. A release needs a name that an earlier step has requested, because it is
    // called on the handle found.
    std::vector<std::string> steps;  // "<op> <name>": sync, async, group, callback, release; "sweep", "finish"
    // GoogleTest finds this by argument lookup and prints the label for a failing row instead of
    // the raw bytes of the struct.
    friend void PrintTo(const Interleaving& row, std::ostream* out) { *out << row.label; }
};

class InterleavingTest : public AssetManagerTest, public ::testing::WithParamInterface<Interleaving> {};

// Runs a row against a small model: outside counts what the steps themselves hold, and each
// dependency must show that number plus one while hero is in use. At the end everything is given
// back and loaded once more, which would show a count that leaked.
TEST_P(InterleavingTest, CountsFollowUseAndCompletionsKeepWhatIsLoaded) {
    build(kGame);
    makeManager();
    std::map<std::string, int> outside;  // the counts the steps themselves hold
    std::vector<AssetPtr> calledWith;
    // Captures locals by reference, so no load may still be pending when the test body returns;
    // the closing finish() takes care of that.
    auto keep = std::make_shared<OrnHostCall>([&](const Values& p) -> CallResult {
        // A call without arguments is stored as null, so the later check reports it instead of
        // reading past the end.
        calledWith.push_back(p.empty() ? nullptr : p[0].objectAs<OrnAsset>());
        return std::nullopt;
    });
    // Waits for every cached handle, not only hero, because the dependencies have requests of
    // their own.
    auto finish = [&] {
        ASSERT_TRUE(frameUntil([&] {
            for (const auto& [name, handle] : manager->mCachedAssets)
                if (handle->mRequest) return false;
            return true;
        }));
    };
    for (const std::string& step : GetParam().steps) {
        // "sweep" and "finish" have no space: the whole step is then the op and the name is empty.
        const auto space = step.find(' ');
        const std::string op = step.substr(0, space), name = space == std::string::npos ? "" : step.substr(space + 1);
        // Looked up before the step runs, since the step may create the handle and the expected
        // raise depends on the state before it.
        AssetPtr known = manager->find(name);
        if (op == "sync") {
            // A synchronous request raises unless the handle is already loaded. After "callback
            // hero" the load is still pending, so "sync hero" brings the expected count from 1 to
            // 2.
            if (!known || !known->isValid()) ++outside[name];
            ASSERT_TRUE(manager->createAsset(name));
        } else if (op == "async" || op == "group") {
            // The plain and the group form raise only when they create the handle. After "sync
            // hero", "release hero" and "sweep" the handle is still known, so "async hero" loads
            // it again with the count left at 0.
            if (!known) ++outside[name];
            op == "async" ? manager->createAssetAsync(name) : manager->createAssetsAsync({name});
        } else if (op == "callback") {
            // With a callback each request raises, whatever state the handle is in.
            ++outside[name];
            manager->createAssetAsync(name, std::make_shared<OrnDelegate>(Values{Value(keep)}));
        } else if (op == "release") {
            // Clamped like the real count, which a release at 0 leaves alone.
            outside[name] = std::max(0, outside[name] - 1);
            known->release();
        } else if (op == "sweep") {
            manager->clearUnusedAssets();
        } else {
            finish();
        }
    }
    // Rows may end with loads pending; the counts and the stored bundles are judged only after
    // these have ended.
    finish();
    auto hero = manager->find("hero");
    // A handle in use holds one count on each dependency however high its own count is. In
    // SyncOfADependencyDuringAsync the steps hold one count on common and hero adds one, so common
    // must show 2 and fx 1.
    const int heroUse = hero->getRef() > 0 ? 1 : 0;
    EXPECT_EQ(hero->getRef(), outside["hero"]);
    EXPECT_THAT(refs({"common", "fx"}), ElementsAre(outside["common"] + heroUse, outside["fx"] + heroUse));
    for (const auto& handle : calledWith)
        EXPECT_TRUE(handle && handle->isValid()) << "called back with a loaded handle";
    // Sweeping with hero possibly still in use shows that dependencies are kept by the count hero
    // holds on them, even when no step asked for them.
    manager->clearUnusedAssets();
    if (heroUse) {
        EXPECT_TRUE(hero->isValid());
        EXPECT_TRUE(manager->find("common")->isValid() && manager->find("fx")->isValid())
            << "the dependencies of a handle in use survive a sweep";
    }

    // Everything given back: all at 0, all swept, and every file loads again.
    while (hero->getRef() > 0) hero->release();
    // Releasing hero gave back only its own share; counts that steps took directly, as with "sync
    // common", are still there.
    for (const char* name : {"common", "fx"})
        while (manager->find(name)->getRef() > 0) manager->find(name)->release();
    EXPECT_THAT(refs({"hero", "common", "fx"}), ElementsAre(0, 0, 0));
    manager->clearUnusedAssets();
    EXPECT_FALSE(hero->isValid() || manager->find("common")->isValid() || manager->find("fx")->isValid());
    ASSERT_TRUE(manager->createAsset("hero")->isValid());
    // Exactly 1 each: a count left over from the steps, or one given back twice, would show here.
    EXPECT_THAT(refs({"hero", "common", "fx"}), ElementsAre(1, 1, 1));
}

// The last argument names each test after its label, so labels must be unique and fit a GoogleTest
// name: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, InterleavingTest,
    ::testing::Values(Interleaving{"SyncDuringAsync", {"callback hero", "sync hero"}},
                      Interleaving{"SyncOfADependencyDuringAsync", {"callback hero", "sync common"}},
                      Interleaving{"SyncDuringGroup", {"group hero", "sync hero", "callback hero"}},
                      Interleaving{"AsyncAfterSweep", {"sync hero", "release hero", "sweep", "async hero"}},
                      Interleaving{"GroupAfterSweep", {"sync hero", "release hero", "sweep", "group hero"}},
                      Interleaving{"GroupAfterSweepThenCallbackWhilePending",
                                   {"sync hero", "release hero", "sweep", "group hero", "callback hero"}},
                      Interleaving{"ReleaseWhilePendingThenAskAgain",
                                   {"callback hero", "release hero", "callback hero"}},
                      Interleaving{"ReleaseWhilePendingSweepThenAskAgain",
                                   {"callback hero", "release hero", "sweep", "callback hero"}},
                      Interleaving{"ReleaseWhilePendingThenSync", {"async hero", "release hero", "sync hero"}},
                      Interleaving{"ReleaseAfterLoadSweepThenCallback",
                                   {"callback hero", "finish", "release hero", "sweep", "callback hero", "sync hero"}},
                      Interleaving{"DependencyFirstThenRelease",
                                   {"async common", "callback hero", "release common", "finish", "release hero",
                                    "sweep", "callback hero"}}),
    [](const ::testing::TestParamInfo<Interleaving>& info) { return std::string(info.param.label); });

TEST_F(AssetManagerTest, AManifestDependencyOutsideTheAssetFoldersIsNotFollowed) {
    build(kGame);
    // A downloaded manifest that sends ui to a bundle beside the asset folder.
    std::filesystem::copy_file(root / "update" / "Assets" / "extra", root / "update" / "outside");
    // Since "../outside" now leads to a real bundle, a missing handle can only come from the name
    // being refused, not from a failed load.
    engine::AssetBundleWriter manifest;
    const std::string text = R"({"bundles": [{"name": "ui", "dependencies": ["../outside", "common"]}]})";
    manifest.add(std::string(engine::AssetBundleFormat::manifestName), engine::AssetKind::Manifest,
                 {text.begin(), text.end()});
    // Replaces the manifest that build() wrote, under the name makeManager() passes to init(), so
    // it has to happen before makeManager().
    ASSERT_TRUE(manifest.write((root / "update" / "Assets" / "AssetsManager").string()));
    makeManager();
    auto ui = manager->createAsset("ui");
    ASSERT_TRUE(ui && ui->isValid());
    // Only the refused name is dropped: ui still loads, and common is followed although it is
    // listed after it.
    ASSERT_EQ(ui->mDependAssets.size(), 1u);
    EXPECT_EQ(ui->mDependAssets[0]->mAssetKey, "common");
    EXPECT_EQ(manager->find("../outside"), nullptr);
    EXPECT_TRUE(log.contains("dependency '../outside' of 'ui' outside the asset folders"));
    // The asynchronous form must not bring the refused handle into being either.
    manager->createAssetAsync("ui", recorder("async"));
    EXPECT_EQ(manager->find("../outside"), nullptr);
}

TEST_F(AssetManagerTest, NothingWithoutAManifest) {
    makeManager();
    EXPECT_EQ(manager->createAsset("hero"), nullptr);
    // The callback runs before the call returns, with no frame stepped, so a script waiting for it
    // hears back even when nothing can load.
    EXPECT_EQ(manager->createAssetAsync("hero", recorder("no manifest")), nullptr);
    EXPECT_THAT(calls, ElementsAre("no manifest"));
    EXPECT_EQ(manager->createAssets({}), std::nullopt);
}

// The two plain calls leave the count at 1 and each callback form adds one, which makes 3. Both
// delegates wait in mCalls and run in the order they were given once the shared load ends.
TEST_F(AssetManagerTest, AsynchronousCallsShareOneLoadAndCallBackInOrder) {
    build(kGame);
    makeManager();
    auto first = manager->createAssetAsync("hero");
    EXPECT_EQ(manager->createAssetAsync("hero"), first) << "one load for two calls";
    EXPECT_EQ(manager->createAssetAsync("hero", recorder("a")), first);
    EXPECT_EQ(manager->createAssetAsync("hero", recorder("b")), first);
    auto hero = manager->find("hero");
    EXPECT_EQ(hero->getRef(), 3) << "the callback form raises on every call";
    EXPECT_EQ(hero->mCalls.size(), 2u);
    // mRequest is set while a load is pending and null once its result is stored and the callbacks
    // have run.
    ASSERT_TRUE(frameUntil([&] { return !hero->mRequest; }));
    EXPECT_TRUE(hero->isValid());
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    EXPECT_TRUE(hero->mCalls.empty());
    EXPECT_TRUE(manager->find("common")->isValid() && manager->find("fx")->isValid())
        << "the callbacks see the dependencies stored";
    EXPECT_EQ(hero->mDependAssets.size(), 2u) << "listed as on the synchronous path";
    EXPECT_THAT(refs({"common", "fx"}), ElementsAre(1, 1));
    // Extra frames would reveal a delegate that is run a second time.
    frames(3);
    EXPECT_THAT(calls, ElementsAre("a", "b")) << "each ran once";

    // Loaded and idle: the callback form answers at once and raises; the plain form gives a
    // request that is done at once, without a second load.
    EXPECT_EQ(manager->createAssetAsync("hero", recorder("now")), nullptr);
    EXPECT_THAT(calls, ElementsAre("a", "b", "now"));
    EXPECT_EQ(hero->getRef(), 4);
    // No callback, so no raise; the request carries the object already loaded.
    auto done = manager->createAssetAsync("hero");
    EXPECT_TRUE(done->isDone());
    EXPECT_EQ(done->asset().object, hero->mAssetObject);
    EXPECT_FALSE(log.contains("refused"));
}

// The throwing delegate is registered first, so an exception that escaped the walk would keep
// "after" and the starter from running.
TEST_F(AssetManagerTest, ARaisingCallbackIsLoggedOnceAndSparesTheOthers) {
    build(kGame);
    makeManager();
    auto raising =
        std::make_shared<OrnHostCall>([](const Values&) -> CallResult { throw std::runtime_error("callback broke"); });
    manager->createAssetAsync("extra", std::make_shared<OrnDelegate>(Values{Value(raising)}));
    manager->createAssetAsync("extra", recorder("after"));
    // A callback that starts another request while the list is walked.
    auto starter = std::make_shared<OrnHostCall>([this](const Values&) -> CallResult {
        // Makes a new handle and request while the callbacks of extra are still being walked,
        // which must not disturb that walk.
        manager->createAssetAsync("ui", recorder("nested"));
        return std::nullopt;
    });
    manager->createAssetAsync("extra", std::make_shared<OrnDelegate>(Values{Value(starter)}));
    // Two entries are expected, "after" from extra and "nested" from the later load of ui; the
    // throwing callback records nothing.
    ASSERT_TRUE(frameUntil([&] { return calls.size() == 2; }));
    frames(3);
    EXPECT_THAT(calls, ElementsAre("after", "nested"));
    EXPECT_EQ(log.count("callback broke"), 1u);
}

TEST_F(AssetManagerTest, AMissingUpdateFileFallsBackToTheStreamingFolder) {
    // Builds into the streaming folder alone, so the update folder has neither the manifest nor a
    // bundle.
    build(kGame, true);
    makeManager();
    // The manifest itself takes the fallback too; without it no bundle could be requested.
    ASSERT_TRUE(manager->mBundleManifest);
    auto extra = manager->createAsset("extra");
    ASSERT_TRUE(extra && extra->isValid());
    EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(extra->loadAsset("note"))->text(), "hello");
}

TEST_F(AssetManagerTest, ResourceLoadsThroughTheHandleAndGroupsWaitForEveryBundle) {
    build(kGame);
    makeManager();
    Values got;
    auto keep = std::make_shared<OrnHostCall>([&](const Values& p) -> CallResult {
        got = p;
        return std::nullopt;
    });
    // With an object name the callback gets two arguments, the bundle's handle and then the object
    // loaded from it.
    manager->createAssetAsync("hero", "Hero", std::make_shared<OrnDelegate>(Values{Value(keep)}));
    ASSERT_TRUE(frameUntil([&] { return !got.empty(); }));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].objectAs<OrnAsset>(), manager->find("hero"));
    ASSERT_TRUE(got[1].objectAs<engine::SceneTemplate>());
    EXPECT_EQ(manager->find("hero")->mCachedObject.count("hero_mat"), 1u) << "the sub-objects were cached";

    Values group;
    auto collect = std::make_shared<OrnHostCall>([&](const Values& p) -> CallResult {
        group = p;
        // Checked inside the callback, because a check after the wait would also pass if the group
        // had been told too early.
        for (const auto& v : p) EXPECT_TRUE(v.objectAs<OrnAsset>()->isValid()) << "stored before the group hears";
        return std::nullopt;
    });
    auto request = manager->createAssetsAsync({"ui", "extra"}, std::make_shared<OrnDelegate>(Values{Value(collect)}));
    ASSERT_TRUE(frameUntil([&] { return !group.empty(); }));
    EXPECT_EQ(group.size(), 2u);
    EXPECT_EQ(request->progress(), 1.0f);

    // An empty group has nothing to wait for, so it is done without a frame and reports full
    // progress.
    auto empty = manager->createAssetsAsync({});
    EXPECT_TRUE(empty->isDone());
    EXPECT_EQ(empty->progress(), 1.0f);
    EXPECT_EQ(empty->asset().object, nullptr);
}

// Each pair names the other as its dependency. Pair a and b goes through the synchronous path, c
// and d through the asynchronous one; both must load completely and come back to 0 after a single
// release.
TEST_F(AssetManagerTest, CyclesNeitherRecurseNorKeepEachOther) {
    source("a.txt", "a");
    build(R"([{"name": "a", "dependencies": ["b"], "objects": [{"name": "a", "file": "a.txt"}]},
              {"name": "b", "dependencies": ["a"], "objects": [{"name": "b", "file": "a.txt"}]},
              {"name": "c", "dependencies": ["d"], "objects": [{"name": "c", "file": "a.txt"}]},
              {"name": "d", "dependencies": ["c"], "objects": [{"name": "d", "file": "a.txt"}]}])");
    makeManager();
    auto a = manager->createAsset("a");
    ASSERT_TRUE(a->isValid() && manager->find("b")->isValid());
    // The release reaches b and comes round to a again. If the counts each held on the other
    // survived, neither could ever be swept.
    a->release();
    EXPECT_THAT(refs({"a", "b"}), ElementsAre(0, 0));

    manager->createAssetAsync("c", recorder("c"));
    ASSERT_TRUE(frameUntil([&] { return !calls.empty(); }));
    EXPECT_TRUE(manager->find("d")->isValid());
    manager->find("c")->release();
    EXPECT_THAT(refs({"c", "d"}), ElementsAre(0, 0));
    manager->clearUnusedAssets();
    EXPECT_FALSE(manager->find("c")->isValid() || manager->find("d")->isValid());
}

TEST_F(AssetManagerTest, HandlesUnloadWithOrWithoutTheirObjectsAndReleaseOnSceneChange) {
    build(kGame);
    makeManager();
    auto extra = manager->createAsset("extra");
    auto note = extra->loadAsset("note");
    EXPECT_EQ(extra->loadAsset("note", "Texture"), note) << "the cache answers whatever the type";
    auto pending = extra->loadAssetAsync("note");
    auto all = extra->loadAllAssetsAsync();
    ASSERT_TRUE(frameUntil([&] { return pending->isDone() && all->isDone(); }));
    // Empties the cache but leaves the bundle loaded and its objects alive.
    extra->unload(false);
    EXPECT_TRUE(extra->isValid());
    EXPECT_TRUE(extra->mCachedObject.empty());
    // The finished request still holds its results, so calling it after the unload puts them back
    // in the cache.
    all->call();
    EXPECT_EQ(extra->mCachedObject.count("note"), 1u) << "call() caches what the load yielded";
    // The same object as before, not a fresh copy, since the unload left it alive.
    EXPECT_EQ(extra->loadAssetAsync("note")->asset().object, note) << "a cached name answers at once";
    extra->unload(false);
    auto uncalled = extra->loadAssetAsync("note");
    ASSERT_TRUE(frameUntil([&] { return uncalled->isDone(); }));
    EXPECT_TRUE(extra->mCachedObject.empty()) << "without call() the cache stays as it was";
    EXPECT_TRUE(extra->mCachedObject.empty());
    // Takes the bundle and its objects. The test's own pointer to note stays usable, but the
    // object reports itself destroyed.
    extra->unload(true);
    EXPECT_FALSE(extra->isValid());
    EXPECT_TRUE(note->destroyed());

    auto ui = manager->createAsset("ui");
    ASSERT_EQ(ui->getRef(), 1);
    // With null as second argument the release hangs on a scene object called assetReleaser;
    // loading another scene destroys it and gives back the one count on ui.
    OrnAssetReleaser::autoRelease(ui, nullptr);
    ASSERT_TRUE(engine::SceneObject::find("assetReleaser"));
    engine::Engine::instance().loadScene(1);
    EXPECT_EQ(ui->getRef(), 0);
    EXPECT_FALSE(engine::SceneObject::find("assetReleaser"));
}

// Brings handles into three states: ui and its dependency common in use, extra released but still
// loaded, fx released and unloaded.
TEST_F(AssetManagerTest, DumpShowsTheThreeGroups) {
    build(kGame);
    makeManager();
    manager->createAsset("ui");
    manager->createAsset("extra")->release();
    manager->createAsset("fx")->release();
    manager->find("fx")->unload(true);
    // Compared character by character, colour tags and blank lines included. The headings read: in
    // use, unused but valid, used before. The number in brackets is the group's size, and only the
    // first group prints a count per handle.
    EXPECT_EQ(manager->dump(),
              "<color=#00aaff><b>==================Assets dump begin =======================</b></color>\n\n"
              "<color=#00ff00><b>---------- 使用中的 assets  (2)-</b></color>\n\n"
              "|| 引用: <color=#00ffff><b>1</b></color> || 资源名:<color=#ffaa00><b>common</b></color>\n"
              "|| 引用: <color=#00ffff><b>1</b></color> || 资源名:<color=#ffaa00><b>ui</b></color>\n\n"
              "<color=#ffff00><b>---------- 未使用但合法的 assets (1)-</b></color>\n\n"
              "|| 资源名:<color=#ffaa00><b>extra</b></color>\n\n"
              "<color=#ffffff><b>---------- 曾经使用过的 assets (1)-</b></color>\n\n"
              "|| 资源名:<color=#ffaa00><b>fx</b></color>\n"
              "<color=#00aaff><b>======================Assets dump end!!!!! =======================</b></color>");
}

}  // namespace
}  // namespace orn::test
