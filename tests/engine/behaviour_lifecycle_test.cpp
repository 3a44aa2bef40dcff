/*
 * Drives the engine frame by frame with engine.step and checks the exact order in which behaviours
 * are notified, torn down and stepped. Recorders write "label.notification" lines into one
 * journal, and a hook stored in their "on" map runs inside the notification of that name, which
 * lets a test destroy, add or throw in the middle of a frame. take() empties the journal, so an
 * assertion covers what happened since the previous take(). The Routines suite reuses the same
 * helpers for callbacks that are stepped after lateUpdate until they return false, are stopped, or
 * throw.
 */
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class BehaviourLifecycle : public EngineTest {
protected:
    // Without an object the recorder gets a new one named after the label, which is why a test can
    // look it up with SceneObject::find("b").
    std::shared_ptr<Recorder> add(const std::string& label, std::shared_ptr<SceneObject> object = nullptr) {
        if (!object) object = SceneObject::create(label);
        return object->addComponent<Recorder>(journal, label);
    }
    // The exchange leaves an empty journal behind; a test also calls this just to discard the
    // awake and onEnable lines of its setup.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    // Shared by the recorders of a test and by the lambdas that push to it, so the order across
    // behaviours shows in one sequence.
    std::vector<std::string> journal;
};

TEST_F(BehaviourLifecycle, AwakeAndEnableOnAddStartBeforeFirstUpdateThenUpdateAndLateUpdate) {
    add("a");
    add("b");
    EXPECT_THAT(take(), ElementsAre("a.awake", "a.onEnable", "b.awake", "b.onEnable"));
    engine.step(0.1f);
    // Each phase runs over both behaviours before the next begins: no update comes before b has
    // started.
    EXPECT_THAT(take(), ElementsAre("a.start", "b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"));
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a.update", "b.update", "a.lateUpdate", "b.lateUpdate"));
}

TEST_F(BehaviourLifecycle, BehaviourAddedDuringAFrameStartsOnTheNextFrame) {
    auto a = add("a");
    a->on["update"] = [&] {
        // The lookup keeps the second frame from adding another "b".
        if (!SceneObject::find("b")) add("b");
    };
    a->on["start"] = [&] { add("from-start"); };
    take();
    engine.step(0.1f);
    // awake and onEnable run inside the add call, in the middle of a's own notification. The
    // newcomers get no start, update or lateUpdate from the frame that is already running.
    EXPECT_THAT(take(), ElementsAre("a.start", "from-start.awake", "from-start.onEnable", "a.update", "b.awake",
                                    "b.onEnable", "a.lateUpdate"));
    engine.step(0.1f);
    // The newcomers run in the order they were added: "from-start" came in the start phase, "b"
    // later in the update phase.
    EXPECT_THAT(take(), ElementsAre("from-start.start", "b.start", "a.update", "from-start.update", "b.update",
                                    "a.lateUpdate", "from-start.lateUpdate", "b.lateUpdate"));
}

TEST_F(BehaviourLifecycle, DestroyDuringAFrameTakesEffectAtItsEnd) {
    auto a = add("a");
    auto b = add("b");
    engine.step(0.1f);
    a->on["update"] = [&] {
        destroy(b->sceneObjectPtr());
        // Inside a frame destroy only queues the object, so b still counts as existing right after
        // the call.
        EXPECT_TRUE(Object::exists(b));
    };
    take();
    engine.step(0.1f);
    EXPECT_THAT(take(),
                ElementsAre("a.update", "b.update", "a.lateUpdate", "b.lateUpdate", "b.onDisable", "b.onDestroy"));
    EXPECT_FALSE(Object::exists(b));
    EXPECT_FALSE(Object::exists(b->sceneObjectPtr()));
}

// A level teardown: every object queued during the frame, and those their onDestroy
// queues in turn, go at its end with the frame lists compacted once, not once per object.
TEST_F(BehaviourLifecycle, TheFrameEndDestroysEverythingQueuedWithOneCompaction) {
    constexpr int kQueued = 50;
    std::vector<std::shared_ptr<Recorder>> queued;
    for (int i = 0; i < kQueued; ++i) queued.push_back(add("q" + std::to_string(i)));
    auto late = add("late");
    // This queues one more object while the end-of-frame teardown is already under way, so the
    // teardown has to pick up entries added as it runs.
    queued.front()->on["onDestroy"] = [&] { destroy(late->sceneObjectPtr()); };
    auto killer = add("killer");
    engine.step(0.1f);
    // Taken after a first frame has started everything, so the differences below come from the
    // destroys alone.
    const auto before = engine.compactionCount();
    engine.step(0.1f);
    EXPECT_EQ(engine.compactionCount(), before) << "a frame that destroys nothing compacts nothing";
    killer->on["update"] = [&] {
        for (const auto& q : queued) destroy(q->sceneObjectPtr());
    };
    engine.step(0.1f);
    // 50 queued objects plus "late" make 51 teardowns, yet the count rises by one.
    EXPECT_EQ(engine.compactionCount(), before + 1);
    for (const auto& q : queued) EXPECT_FALSE(Object::exists(q));
    EXPECT_FALSE(Object::exists(late)) << "queued by an onDestroy of the same teardown";
    take();
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("killer.update", "killer.lateUpdate")) << "the destroyed left the frame lists";
}

TEST_F(BehaviourLifecycle, DestroyImmediateDuringAFrameNotifiesAtOnce) {
    auto a = add("a");
    auto b = add("b");
    engine.step(0.1f);
    // b stands after a in the update order, so it is removed while the engine is still going
    // through that list.
    a->on["update"] = [&] { destroyImmediate(b); };
    take();
    engine.step(0.1f);
    // b gets neither update nor lateUpdate: it is torn down before its turn comes.
    EXPECT_THAT(take(), ElementsAre("a.update", "b.onDisable", "b.onDestroy", "a.lateUpdate"));
    EXPECT_TRUE(b->destroyed());
    // Only the component was destroyed; its scene object is still usable and no longer lists it.
    EXPECT_EQ(b->sceneObject().getComponent<Recorder>(), nullptr);
}

TEST_F(BehaviourLifecycle, DestroyOutsideAFrameIsImmediateButWaitsForTheNotificationItCameFrom) {
    auto a = add("a");
    destroy(a);
    EXPECT_THAT(take(), ElementsAre("a.awake", "a.onEnable", "a.onDisable", "a.onDestroy"));

    auto b = add("b");
    take();
    b->on["resume"] = [&] {
        // The hook runs inside b's resume notification, so the teardown must wait until it
        // returns; otherwise b would be destroyed under its own running code.
        destroy(b);
        journal.push_back("still running");
    };
    engine.setPaused(true);
    engine.setPaused(false);
    EXPECT_THAT(take(), ElementsAre("b.pause", "b.resume", "still running", "b.onDisable", "b.onDestroy"));
}

TEST_F(BehaviourLifecycle, DestroyingASceneObjectTearsDownItsComponentsThenItsChildren) {
    auto parent = SceneObject::create("parent");
    auto child = SceneObject::create("child");
    child->transform().setParent(&parent->transform());
    add("p1", parent);
    add("p2", parent);
    add("c", child);
    take();
    destroyImmediate(parent);
    // Components go in reverse order of adding, p2 before p1, and the child's follow once the
    // parent's are done.
    EXPECT_THAT(take(), ElementsAre("p2.onDisable", "p2.onDestroy", "p1.onDisable", "p1.onDestroy", "c.onDisable",
                                    "c.onDestroy"));
    EXPECT_TRUE(parent->destroyed());
    EXPECT_TRUE(child->destroyed());
    EXPECT_TRUE(parent->transform().destroyed());
    // The link is cut on both sides, so a destroyed child that is still referenced does not lead
    // to its old parent.
    EXPECT_EQ(child->transform().parent(), nullptr);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(BehaviourLifecycle, DestroyingAChildLeavesItsParent) {
    auto parent = SceneObject::create("parent");
    auto child = SceneObject::create("child");
    child->transform().setParent(&parent->transform());
    destroyImmediate(child);
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_FALSE(parent->destroyed());
}

TEST_F(BehaviourLifecycle, ChildDestroyingItsParentFromOnDestroyLeavesNoDanglingLink) {
    auto parent = SceneObject::create("parent");
    auto child = SceneObject::create("child");
    child->transform().setParent(&parent->transform());
    auto c = add("c", child);
    // The parent's teardown would normally tear down the child too, but the child is already in
    // the middle of its own.
    c->on["onDestroy"] = [&] { destroyImmediate(parent); };
    std::weak_ptr<SceneObject> parentAlive = parent;
    destroyImmediate(child);
    parent.reset();
    // The test has dropped its own pointer and the hook captures by reference, so expiry proves
    // that no link or engine list still owns the parent.
    EXPECT_TRUE(parentAlive.expired());
    EXPECT_TRUE(child->destroyed());
    EXPECT_EQ(child->transform().parent(), nullptr);
}

TEST_F(BehaviourLifecycle, AThrowingNotificationIsLoggedAndTheFrameGoesOn) {
    auto a = add("a");
    add("b");
    // The journal line is written before the hook throws, so "a.update" still appears below, and a
    // also keeps its lateUpdate.
    a->on["update"] = [] { throw std::runtime_error("boom"); };
    take();
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a.start", "b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"));
    ASSERT_EQ(errors().size(), 1u);
    // The logged message names the notification, the quoted name and the exception's text.
    EXPECT_THAT(errors()[0], HasSubstr("update"));
    EXPECT_THAT(errors()[0], HasSubstr("'a'"));
    EXPECT_THAT(errors()[0], HasSubstr("boom"));
}

TEST_F(BehaviourLifecycle, DisabledBehaviourGetsNoFramesAndStartsWhenFirstEnabled) {
    auto a = add("a");
    // Disabled after awake and onEnable but before any frame, so start is still owed and comes
    // with the first frame after enabling.
    a->setEnabled(false);
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a.awake", "a.onEnable", "a.onDisable"));
    a->setEnabled(true);
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a.onEnable", "a.start", "a.update", "a.lateUpdate"));
    EXPECT_TRUE(a->isActiveAndEnabled());
}

TEST_F(BehaviourLifecycle, SetActivePropagatesThroughTheHierarchy) {
    auto root = SceneObject::create("root");
    auto middle = SceneObject::create("middle");
    auto leaf = SceneObject::create("leaf");
    middle->transform().setParent(&root->transform());
    leaf->transform().setParent(&middle->transform());
    auto r = add("r", root);
    auto m = add("m", middle);
    auto l = add("l", leaf);
    take();

    root->setActive(false);
    EXPECT_THAT(take(), ElementsAre("r.onDisable", "m.onDisable", "l.onDisable"));
    // Deactivating an ancestor leaves the leaf's own flag alone; only its state in the hierarchy
    // changes, and find skips it.
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(l->isActiveAndEnabled());
    EXPECT_FALSE(SceneObject::find("leaf"));

    middle->setActive(false);  // no change below an inactive root
    EXPECT_THAT(take(), IsEmpty());
    root->setActive(true);
    // Middle's own flag was turned off meanwhile, so reactivating the root stops there and m and l
    // stay disabled.
    EXPECT_THAT(take(), ElementsAre("r.onEnable"));
    middle->setActive(true);
    EXPECT_THAT(take(), ElementsAre("m.onEnable", "l.onEnable"));

    auto inactive = SceneObject::create("inactive");
    inactive->setActive(false);
    leaf->transform().setParent(&inactive->transform());
    // Changing the parent re-evaluates the active state: moving below an inactive object disables
    // l, and detaching it enables l again.
    EXPECT_THAT(take(), ElementsAre("l.onDisable"));
    leaf->transform().setParent(nullptr);
    EXPECT_THAT(take(), ElementsAre("l.onEnable"));
}

TEST_F(BehaviourLifecycle, TriggersReachActiveAndEnabledBehaviours) {
    auto volume = SceneObject::create("volume");
    auto visitor = SceneObject::create("visitor");
    add("on", volume);
    // Sits on the same object as "on", so its absence from the journal is due to its own enabled
    // flag.
    add("off", volume)->setEnabled(false);
    take();
    engine.sendTriggerEnter(*volume, *visitor);
    engine.sendTriggerExit(*volume, *visitor);
    EXPECT_THAT(take(), ElementsAre("on.onTriggerEnter visitor", "on.onTriggerExit visitor"));
}

class Routines : public BehaviourLifecycle {};

TEST_F(Routines, StepOncePerFrameAfterLateUpdateUntilFalse) {
    auto a = add("a");
    int steps = 0;
    const int id = a->startRoutine([&] {
        journal.push_back("routine");
        // True asks for another step and false ends the routine: the first call gives 1 < 2, the
        // second 2 < 2, so the third frame below must not call it.
        return ++steps < 2;
    });
    // Zero is the id returned when a routine is refused, so a started one must have another.
    EXPECT_NE(id, 0);
    take();
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a.start", "a.update", "a.lateUpdate", "routine"));
    EXPECT_TRUE(a->routineRunning(id));
    engine.step(0.1f);
    engine.step(0.1f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(a->routineRunning(id));
}

TEST_F(Routines, StopFromOutsideOrFromInside) {
    auto a = add("a");
    int outer = 0, inner = 0, other = 0;
    const int stopped = a->startRoutine([&] { return ++outer, true; });
    a->startRoutine([&] {
        ++inner;
        // Stopping everything from inside also ends the running routine, despite its true result,
        // and the one after it, which never gets its first step.
        a->stopAllRoutines();
        return true;
    });
    a->startRoutine([&] { return ++other, true; });
    a->stopRoutine(stopped);
    engine.step(0.1f);
    engine.step(0.1f);
    EXPECT_EQ(outer, 0);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(Routines, StopWhenTheBehaviourIsDisabledOrDestroyed) {
    struct Case {
        const char* how;
        std::function<void(Recorder&)> end;
    };
    for (const Case& c : {Case{"disabled", [](Recorder& r) { r.setEnabled(false); }},
                          Case{"object inactive", [](Recorder& r) { r.sceneObject().setActive(false); }},
                          Case{"destroyed", [](Recorder& r) { destroyImmediate(r.sharedAs<Object>()); }}}) {
        SCOPED_TRACE(c.how);
        auto a = add("a");
        auto captured = std::make_shared<int>(0);
        std::weak_ptr<int> released = captured;
        // The closure holds its own share of the counter, so the weak pointer tells whether the
        // engine has let go of the closure.
        const int id = a->startRoutine([captured] { return ++*captured, true; });
        engine.step(0.1f);
        c.end(*a);
        EXPECT_FALSE(a->routineRunning(id));
        EXPECT_FALSE(released.expired());
        // With the test's share gone, only a closure kept by the engine could hold the counter
        // alive.
        captured.reset();
        EXPECT_TRUE(released.expired()) << "the stopped routine still holds what it captured";
        if (!a->destroyed()) {
            a->setEnabled(true);
            // Both switches are set because the cases turn off different ones; being active again
            // must not revive the stopped routine.
            a->sceneObject().setActive(true);
            engine.step(0.1f);
            EXPECT_FALSE(a->routineRunning(id));
        }
    }
}

TEST_F(Routines, RefusedOnAnInactiveBehaviourAndStoppedWhenTheyThrow) {
    auto a = add("a");
    a->setEnabled(false);
    EXPECT_EQ(a->startRoutine([] { return true; }), 0);
    a->setEnabled(true);
    int steps = 0;
    // The body has no return statement, so without the explicit type the lambda would return void
    // and not fit a routine.
    const int id = a->startRoutine([&]() -> bool {
        ++steps;
        throw std::runtime_error("routine failed");
    });
    engine.step(0.1f);
    engine.step(0.1f);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(a->routineRunning(id));
    // Two frames give one error, because the throw ended the routine.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("routine failed"));
}

TEST_F(Routines, ARoutineStartedByARoutineFirstStepsNextFrame) {
    auto a = add("a");
    a->startRoutine([&] {
        journal.push_back("first");
        // Started while the engine is stepping routines, so it must not join the pass in progress.
        a->startRoutine([&] { return journal.push_back("second"), false; });
        return false;
    });
    take();
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a.start", "a.update", "a.lateUpdate", "first"));
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a.update", "a.lateUpdate", "second"));
}

}  // namespace
}  // namespace orn::engine::testing
