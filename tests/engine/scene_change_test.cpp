/*
 * Loads scenes through the engine and checks which objects live on, which callbacks reach them and
 * what Scene values report. Objects are created first, some marked with dontDestroyOnLoad, and
 * Recorder components write their callbacks into the fixture's journal, which the tests compare
 * once the load is done. One test calls loadScene from inside an update callback, so the change
 * happens in the middle of a step.
 */
#include <gmock/gmock.h>

#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::UnorderedElementsAre;

class SceneChange : public EngineTest {
protected:
    std::vector<std::string> journal;  // outlives the reset in TearDown
};

TEST_F(SceneChange, DropsRootsThatDoNotSurviveAndTellsTheRest) {
    auto keeper = SceneObject::create("keeper");
    keeper->dontDestroyOnLoad();
    auto keptChild = SceneObject::create("kept child");
    keptChild->transform().setParent(&keeper->transform());
    auto markedChild = SceneObject::create("marked child");
    auto markedRoot = SceneObject::create("marked root");
    markedChild->transform().setParent(&markedRoot->transform());
    markedChild->dontDestroyOnLoad();  // marks its root: hierarchies go whole
    auto doomed = SceneObject::create("doomed");
    keeper->addComponent<Recorder>(journal, "keeper");
    keptChild->addComponent<Recorder>(journal, "kept child");
    doomed->addComponent<Recorder>(journal, "doomed");
    auto inactive = SceneObject::create("inactive keeper");
    inactive->dontDestroyOnLoad();
    inactive->addComponent<Recorder>(journal, "inactive");
    // Deactivated before the journal is cleared, so an onDisable from here cannot mix with the
    // callbacks of the load. The object is still told of the new level while inactive.
    inactive->setActive(false);
    journal.clear();

    engine.loadScene(3);
    EXPECT_EQ(engine.loadedSceneIndex(), 3);
    EXPECT_TRUE(doomed->destroyed());
    EXPECT_TRUE(keptChild->survivesSceneChange());
    EXPECT_TRUE(Object::exists(keptChild));
    EXPECT_TRUE(Object::exists(markedRoot));
    EXPECT_TRUE(Object::exists(markedChild));
    // The marked pair carries no Recorder and so is absent here. The order of callbacks between
    // objects is left open.
    EXPECT_THAT(journal, UnorderedElementsAre("doomed.onDisable", "doomed.onDestroy", "keeper.onLevelWasLoaded 3",
                                              "kept child.onLevelWasLoaded 3", "inactive.onLevelWasLoaded 3"));
}

TEST_F(SceneChange, DuringAFrameTheSceneChangesAtOnce) {
    auto loader = SceneObject::create("loader");
    loader->dontDestroyOnLoad();
    auto recorder = loader->addComponent<Recorder>(journal, "loader");
    auto other = SceneObject::create("other")->addComponent<Recorder>(journal, "other");
    // If the load waited for the end of the frame, other.update could still run after this
    // callback and the count of 0 below would fail.
    recorder->on["update"] = [&] { engine.loadScene(1); };
    engine.step(0.1f);
    EXPECT_TRUE(other->destroyed());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "other.update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "loader.onLevelWasLoaded 1"), 1);
}

TEST_F(SceneChange, ObjectsTellTheirSceneAndALoadMakesANewOne) {
    auto keeper = SceneObject::create("keeper");
    keeper->dontDestroyOnLoad();
    auto local = SceneObject::create("local");
    // Held across the load below, to show that the new active scene differs from the one it
    // replaced.
    Scene before = Scene::of(*local);
    EXPECT_TRUE(before.isValid());
    EXPECT_EQ(before, Scene::active());
    EXPECT_EQ(before.buildIndex, 0);
    EXPECT_EQ(Scene::of(*keeper).name, "DontDestroyOnLoad");
    EXPECT_FALSE(Scene::of(*keeper) == before);

    engine.loadScene(2);
    Scene after = Scene::active();
    EXPECT_EQ(after.buildIndex, 2);
    EXPECT_FALSE(after == before);
    EXPECT_EQ(Scene::of(*keeper), Scene::of(*keeper));
    EXPECT_FALSE(Scene{}.isValid());
}

}  // namespace
}  // namespace orn::engine::testing
