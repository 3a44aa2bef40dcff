// The id table: registration, the deferred removal pass and the full sweep.

#include "scriptapi/core.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "scriptapi/common.h"
#include "scriptapi/root.h"

namespace orn::scriptapi {
namespace {

using engine::SceneObject;

std::shared_ptr<SceneObject> made(const char* name) { return SceneObject::create(name); }

TEST(CoreTest, RegistersAnObjectOnceAndListsADependentOnce) {
    auto owner = made("owner"), o = made("o");
    int32_t a = Core::AddObject(o);
    // AddDependentObject registers the object if needed and answers its id. For o, already in the
    // table, that is the same id again.
    int32_t b = Core::AddDependentObject(Core::AddObject(owner), o);
    Core::AddDependentObject(owner->instanceId(), o);
    EXPECT_EQ(a, o->instanceId());
    EXPECT_EQ(a, b);
    EXPECT_EQ(Core::DependentsOf(owner->instanceId()), std::vector<int32_t>{a});
    EXPECT_THROW(Core::AddObject(nullptr), std::invalid_argument);
}

TEST(CoreTest, AnIdTheEngineGaveAgainNamesTheNewObject) {
    // The reset restarts the engine's ids, so an object made after the next reset can get this
    // one's id.
    engine::Engine::instance().reset();
    auto old = made("old");
    int32_t id = Core::AddObject(old);
    Core::AddDependentObject(id, made("dependent"));
    // Neither the pass nor the sweep is called after this, so AddObject must itself drop the old
    // object and its dependents when the id returns.
    engine::destroyImmediate(old);
    engine::Engine::instance().reset();
    auto fresh = made("fresh");
    ASSERT_EQ(fresh->instanceId(), id) << "the engine no longer restarts its ids";
    EXPECT_EQ(Core::AddObject(fresh), id);
    EXPECT_EQ(Core::GetObject(id), fresh);
    EXPECT_TRUE(Core::DependentsOf(id).empty());
}

// Facade calls find their target through a one-entry cache: every way an entry leaves or
// changes must reach it.
TEST(CoreTest, FindFollowsEveryChangeOfTheTable) {
    engine::Engine::instance().reset();
    auto old = made("old");
    int32_t id = Core::AddObject(old);
    // This lookup fills the cache. Without it the later one could not show a stale pointer, and
    // the same holds for each Find that precedes a change below.
    ASSERT_EQ(Core::Find(id), old.get());
    engine::destroyImmediate(old);
    engine::Engine::instance().reset();
    auto fresh = made("fresh");
    ASSERT_EQ(fresh->instanceId(), id);
    Core::AddObject(fresh);
    EXPECT_EQ(Core::Find(id), fresh.get()) << "a replaced entry";

    engine::destroyImmediate(fresh);
    // Destroying an object does not take it out of the table; its id has to be queued and
    // LateUpdate run.
    Core::TryRemoveObjects({id});
    Core::LateUpdate();
    EXPECT_EQ(Core::Find(id), nullptr) << "the removal pass";

    auto swept = made("swept");
    int32_t sweptId = Core::AddObject(swept);
    ASSERT_EQ(Core::Find(sweptId), swept.get());
    engine::destroyImmediate(swept);
    // The sweep needs no queue: it finds the destroyed object by itself.
    Core::CollectGarbage();
    EXPECT_EQ(Core::Find(sweptId), nullptr) << "the sweep";
}

TEST(CoreTest, AnUnknownIdLogsInCategoryUiWithTheStackAndAnswersNone) {
    // The function's result is appended to the log message, which is how the script stack gets
    // into it.
    Core::luaDump = [] { return std::string("<stack>"); };
    std::string logged;
    int listener = engine::Log::addListener([&](engine::LogSeverity, const std::string& line) { logged += line; });
    EXPECT_EQ(Core::GetObject(-7), nullptr);
    // The listener writes to a local string by reference, so it must be gone before the test
    // returns; luaDump is static and is cleared for the same reason.
    engine::Log::removeListener(listener);
    Core::luaDump = nullptr;
    EXPECT_NE(logged.find("id:-7 do not contain in _objects!<stack>"), std::string::npos) << logged;
}

TEST(CoreTest, ThePassRemovesADestroyedOwnerWithItsDestroyedDependentsOnly) {
    auto a = made("a"), b = made("b"), c = made("c");
    int32_t ia = Core::AddObject(a);
    int32_t ib = Core::AddDependentObject(ia, b);
    int32_t ic = Core::AddDependentObject(ia, c);
    engine::destroyImmediate(a);
    engine::destroyImmediate(b);
    // The id is queued twice but counts once. b is not queued at all: the pass reaches it through
    // its owner's list and removes it because it is destroyed too, while c lives and stays.
    Core::TryRemoveObjects({ia, ia});
    EXPECT_EQ(Core::QueuedCount(), 1u);
    Core::LateUpdate();
    EXPECT_FALSE(Core::Contains(ia));
    EXPECT_FALSE(Core::Contains(ib));
    EXPECT_TRUE(Core::Contains(ic));
    EXPECT_TRUE(Core::DependentsOf(ia).empty());
    EXPECT_EQ(Core::QueuedCount(), 0u);
}

TEST(CoreTest, MutualDependentsAreEachExaminedOnceAndBothRemoved) {
    auto a = made("a"), b = made("b");
    int32_t ia = Core::AddObject(a), ib = Core::AddObject(b);
    // Each object lists the other, so a pass that followed the lists without remembering what it
    // had examined would go round forever.
    Core::AddDependentObject(ia, b);
    Core::AddDependentObject(ib, a);
    engine::destroyImmediate(a);
    engine::destroyImmediate(b);
    Core::TryRemoveObjects({ia, ib});
    Core::LateUpdate();
    EXPECT_FALSE(Core::Contains(ia));
    EXPECT_FALSE(Core::Contains(ib));
}

TEST(CoreTest, AQueuedLiveObjectStaysAndIsNotRetried) {
    auto a = made("a");
    int32_t ia = Core::AddObject(a);
    // The pass takes a live object's id off the queue but leaves the object registered.
    Core::TryRemoveObjects({ia});
    Core::LateUpdate();
    EXPECT_TRUE(Core::Contains(ia));
    EXPECT_EQ(Core::QueuedCount(), 0u);
    // Destroyed after its turn, the object stays in the table until it is queued again or swept.
    engine::destroyImmediate(a);
    Core::LateUpdate();  // nothing queued: nothing examined
    EXPECT_TRUE(Core::Contains(ia));
}

TEST(CoreTest, TheSweepDropsEveryDestroyedIdAndLeavesTheQueue) {
    auto dead = made("dead"), alive = made("alive"), queuedLive = made("q");
    // The live object depends on the dead one, so the sweep must drop the owner and its list
    // without taking the dependent along.
    int32_t id = Core::AddObject(dead), live = Core::AddDependentObject(id, alive);
    int32_t q = Core::AddObject(queuedLive);
    Core::TryRemoveObjects({q});
    engine::destroyImmediate(dead);
    Core::CollectGarbage();
    EXPECT_FALSE(Core::Contains(id));
    EXPECT_TRUE(Core::Contains(live));
    EXPECT_TRUE(Core::DependentsOf(id).empty());
    EXPECT_EQ(Core::QueuedCount(), 1u);
    // Empties the queue, which is static and would otherwise carry this id into the next test.
    Core::LateUpdate();
}

// An owner that outlives its dependents (owner 0 of the constructor facades) keeps only
// the ids still registered, in the order they came, however many came and went.
TEST(CoreTest, AnOwnersListShedsTheIdsThePassOrTheSweepRemoves) {
    constexpr int32_t kOwner = -424242;  // owners need not be registered
    std::vector<std::shared_ptr<SceneObject>> objects;
    std::vector<int32_t> ids;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(made("d"));
        ids.push_back(Core::AddDependentObject(kOwner, objects.back()));
    }
    std::vector<int32_t> kept;
    for (int i = 0; i < 100; ++i) {
        // Keeps the 34 indices divisible by three, from 0 to 99, and destroys the other 66.
        if (i % 3 == 0)
            kept.push_back(ids[i]);
        else
            engine::destroyImmediate(objects[i]);
    }
    // Indices 1 and 2 are both destroyed, so the pass removes exactly two and leaves 98 listed.
    // The other 64 destroyed ids stay in the list until the sweep, which brings it down to the 34
    // kept.
    Core::TryRemoveObjects({ids[1], ids[2]});
    Core::LateUpdate();
    auto listed = Core::DependentsOf(kOwner);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ids[1]), 0) << "removed by the pass";
    EXPECT_EQ(listed.size(), 98u);
    Core::CollectGarbage();
    EXPECT_EQ(Core::DependentsOf(kOwner), kept) << "the sweep's removals leave the list, the order stays";

    // A returning id goes to the end once, as a new dependent.
    auto again = made("again");
    int32_t againId = Core::AddDependentObject(kOwner, again);
    Core::AddDependentObject(kOwner, again);
    kept.push_back(againId);
    EXPECT_EQ(Core::DependentsOf(kOwner), kept);
    // Goes over every object, including those destroyed above, so the last sweep can empty the
    // list.
    for (auto& o : objects) engine::destroyImmediate(o);
    engine::destroyImmediate(again);
    Core::CollectGarbage();
    EXPECT_TRUE(Core::DependentsOf(kOwner).empty());
}

TEST(RootTest, ADestroyedRootQueuesItsIdsAndThePassDropsTheDestroyedOnes) {
    auto top = made("top"), child = made("child"), moved = made("moved");
    child->transform().setParent(&top->transform());
    moved->transform().setParent(&top->transform());
    int32_t rootId = Common::AppendRootBySceneObject(top);
    // Asking again must find the root already there and answer its id.
    EXPECT_EQ(Common::AppendRootBySceneObject(top), rootId) << "a second root was added";
    auto root = top->getComponent<Root>();
    // Looks the child up by its path and registers what it finds, so these ids are in the table
    // when the root is destroyed.
    int32_t childTransform = root->GetComponentID("child", "Transform");
    int32_t movedObject = root->GetSceneObjectID("moved");
    EXPECT_THROW(root->GetComponentID("absent", "Transform"), std::runtime_error);
    // Leaves the tree after its id was handed out. It therefore survives the destruction of top,
    // and its id must survive the pass.
    moved->transform().setParent(nullptr);
    engine::destroyImmediate(top);
    EXPECT_TRUE(Core::Contains(rootId)) << "destruction removed an id before the pass";
    // The test queues nothing itself: the root did that when it was destroyed, and the ids only go
    // here.
    Core::LateUpdate();
    EXPECT_FALSE(Core::Contains(rootId));
    EXPECT_FALSE(Core::Contains(childTransform));
    EXPECT_TRUE(Core::Contains(movedObject));
    // A destroyed object gets no new root, and the answer is 0 instead of an id.
    EXPECT_EQ(Common::AppendRootBySceneObject(top), 0);
}

}  // namespace
}  // namespace orn::scriptapi
