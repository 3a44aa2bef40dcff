/*
 * Checks scene triggers, a timed destroyer, a freezer and an object pool by running them in a
 * stepped engine. Tests place objects, attach a component, step frames of 1/30 s and compare what
 * callbacks recorded or what state the objects reached, so frame counts put a check before or
 * after a deadline. Callbacks write into locals of the test, which must outlive the last call.
 * Loops over cases reset the engine at the start of each round, so objects of an earlier round are
 * not seen.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/delegate.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "scene/collier_trigger.h"
#include "scene/orn_destroy_self.h"
#include "scene/orn_frozen.h"
#include "scene/scene_object_pool.h"
#include "scene/scene_trigger.h"
#include "scene_fixture.h"

namespace orn::scene {
namespace {

using engine::BoxCollider;
using engine::SceneObject;

class SceneComponentsTest : public SceneFixture {
protected:
    std::shared_ptr<SceneObject> boxAt(const std::string& name, glm::vec3 position, int layer = 0) {
        auto object = SceneObject::create(name);
        object->transform().setPosition(position);
        object->setLayer(layer);
        object->addComponent<BoxCollider>();
        return object;
    }
    // A host callable that writes the name of the collider it is given.
    Value recorder(std::vector<std::string>& seen) {
        // Holds the vector by reference, so it must live as long as the callback can fire. An
        // argument that is no collider is stored as a question mark, which shows up in the
        // comparison.
        return Value(std::make_shared<OrnHostCall>([&seen](const Values& p) -> CallResult {
            auto collider = std::dynamic_pointer_cast<engine::Collider>(p.at(0).object());
            seen.push_back(collider ? collider->name() : "?");
            return Values{};
        }));
    }
    static int errorsContaining(const std::string& text) {
        int count = 0;
        // Searches the whole log history for errors alone, so an expected 1 proves both that the
        // message came and that it was not repeated.
        for (const auto& line : engine::Log::history())
            if (line.severity == engine::LogSeverity::Error && line.text.find(text) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(SceneComponentsTest, CollierTriggerReportsEveryOverlapInItsLayerEachFrameUpToMaxLength) {
    struct Case {
        int maxLength;
        size_t perFrame;
    };
    // -1 lifts the limit and 9 exceeds the five overlaps, so both give five; 2 cuts the list; 0
    // and -3 let nothing through, so not every negative number means unlimited.
    for (const Case c : {Case{-1, 5}, Case{2, 2}, Case{0, 0}, Case{-3, 0}, Case{9, 5}}) {
        SCOPED_TRACE(c.maxLength);
        engine.reset();
        auto volume = boxAt("volume", {0, 0, 0});
        volume->getComponent<BoxCollider>()->size = {10, 2, 2};
        auto trigger = volume->addComponent<CollierTrigger>();
        trigger->layer = 35;  // layer 3
        trigger->maxLength = c.maxLength;
        // The centres run from x = -4 to 4 in steps of 2, within the volume of width 10. The
        // volume itself is on layer 0 and is not reported.
        for (int i = 0; i < 5; ++i) boxAt("c" + std::to_string(i), {-4.0f + 2 * i, 0, 0}, 3);
        boxAt("other layer", {0, 0, 0}, 4);
        std::vector<std::string> first, second;
        trigger->AddEnterCallback(recorder(first));
        trigger->AddEnterCallback(recorder(second));
        frames(2);
        std::vector<std::string> expected;
        // With a limit of 2 this builds c0, c1, c0, c1: the same overlaps are reported again in
        // the second frame. Each callback gets the full list, as the limit counts colliders and
        // not calls.
        for (int frame = 0; frame < 2; ++frame)
            for (size_t i = 0; i < c.perFrame; ++i) expected.push_back("c" + std::to_string(i));
        EXPECT_EQ(first, expected);
        EXPECT_EQ(second, expected);
        // The volume holds still in the physics world.
        auto body = volume->getComponent<engine::RigidBody>();
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->useGravity);
        EXPECT_EQ(body->constraints, engine::FreezeAll);
    }
}

TEST_F(SceneComponentsTest, CollierTriggerCopiesItsSettingsAndRemovesTheFirstEqualCallback) {
    auto trigger = boxAt("volume", {0, 0, 0})->addComponent<CollierTrigger>();
    boxAt("inside", {0, 0, 0});
    std::vector<std::string> seen;
    trigger->layer = 6;
    trigger->maxLength = 4;
    auto copied = std::dynamic_pointer_cast<SceneObject>(engine::instantiate(trigger->sceneObjectPtr()));
    auto copiedTrigger = copied->getComponent<CollierTrigger>();
    ASSERT_TRUE(copiedTrigger);
    EXPECT_EQ(copiedTrigger->layer, 6);
    EXPECT_EQ(copiedTrigger->maxLength, 4);
    // The copy goes at once, since its box would be one more overlap in the frame below.
    engine::destroyImmediate(copied);
    trigger->layer = 0;
    trigger->maxLength = -1;
    // One value is added twice and removed once, so a single registration is left. Had none been
    // removed, four names would be recorded instead of two.
    const Value callback = recorder(seen);
    trigger->AddEnterCallback(callback);
    trigger->AddEnterCallback(callback);
    trigger->RemoveEnterCallback(callback);
    frames(1);
    // The volume itself is on layer 0 too and overlaps its own box.
    EXPECT_EQ(seen, (std::vector<std::string>{"volume", "inside"}));
}

TEST_F(SceneComponentsTest, SceneTriggerReportsNewcomersAtItsPolls) {
    auto volume = boxAt("volume", {0, 0, 0}, 1);
    auto trigger = volume->addComponent<SceneTrigger>();
    // Differs from the volume's own layer 1, so the volume does not report itself.
    trigger->layer = 2;
    auto stays = boxAt("stays", {0, 0, 0}, 2);
    auto visitor = boxAt("visitor", {0, 0, 0}, 2);
    std::vector<std::string> seen;
    trigger->AddCallback(recorder(seen));
    frames(6);  // 0.2 s of countdown, no poll yet
    EXPECT_TRUE(seen.empty());
    // Eight frames come to about 0.267 s, so the first poll falls in the seventh or eighth frame.
    frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"stays", "visitor"}));
    // Out and back between two polls: inside at both, not reported again.
    visitor->transform().setPosition({50, 0, 0});
    frames(1);
    visitor->transform().setPosition({0, 0, 0});
    frames(30);
    EXPECT_EQ(seen.size(), 2u);
    // Out for a poll, then back: a newcomer again.
    visitor->transform().setPosition({50, 0, 0});
    // This wait must hold a poll that finds the visitor gone, or its return would not count as
    // new.
    frames(8);
    visitor->transform().setPosition({0, 0, 0});
    frames(8);
    EXPECT_EQ(seen, (std::vector<std::string>{"stays", "visitor", "visitor"}));
}

TEST_F(SceneComponentsTest, OrnDestroySelfRunsItsCallbackExactlyOnce) {
    struct Case {
        const char* label;
        float time;
        bool pauseAfterStart;
        bool destroyedByTime;
    };
    // A time of 0 sets no deadline, and pausing keeps the 0.5 s countdown from ending; in both
    // cases the callback waits for the explicit destroy below.
    const Case cases[] = {
        {"timed", 0.5f, false, true},
        {"permanent", 0, false, false},
        {"paused", 0.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine.reset();
        auto object = SceneObject::create("timed");
        auto self = object->addComponent<OrnDestroySelf>();
        int calls = 0;
        self->mDestroyCall = std::make_shared<OrnDelegate>(
            Values{Value(std::make_shared<OrnHostCall>([&calls, self = self.get()](const Values& p) -> CallResult {
                EXPECT_EQ(p.at(0).object().get(), self);
                ++calls;
                return Values{};
            }))});
        self->action(c.time);
        if (c.pauseAfterStart) self->pause();
        frames(14);  // 0.47 s
        EXPECT_FALSE(object->destroyed());
        frames(2);
        EXPECT_EQ(object->destroyed(), c.destroyedByTime);
        EXPECT_EQ(calls, c.destroyedByTime ? 1 : 0);
        // A later action does not lift the permanence.
        if (!c.pauseAfterStart) self->action(0.1f);
        frames(10);
        EXPECT_EQ(object->destroyed(), c.destroyedByTime);
        // The timed object is already gone, so its count must stay at 1; for the other two cases
        // this destroy makes the first call.
        engine::destroy(object);
        frames(1);
        EXPECT_TRUE(object->destroyed());
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SceneComponentsTest, OrnFrozenStopsAnimationsBelowItAfterItsTime) {
    auto root = SceneObject::create("effect");
    auto child = SceneObject::create("part");
    child->transform().setParent(&root->transform());
    child->setActive(false);  // inactive ones freeze too
    auto animator = child->addComponent<engine::Animator>();
    auto animation = root->addComponent<engine::Animation>();
    // Ten seconds long, so the clip cannot run out within the 16 frames and the stop must come
    // from the freeze.
    animation->addClip(engine::AnimationClip::create("spin", 10), "spin");
    ASSERT_TRUE(animation->play("spin"));
    root->addComponent<OrnFrozen>()->stopTime = 0.5f;
    frames(13);  // 0.43 s
    EXPECT_EQ(animator->speed(), 1);
    EXPECT_TRUE(animation->isPlaying());
    frames(3);
    EXPECT_EQ(animator->speed(), 0);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(SceneComponentsTest, PoolReusesReleasedCopiesAndRefusesStrangers) {
    auto templateObject = SceneObject::create("Bolt");
    auto parent = SceneObject::create("Holders");
    SceneObjectPool pool(templateObject, parent->transformPtr());
    EXPECT_FALSE(templateObject->activeSelf());
    ASSERT_TRUE(pool._cacheParent);
    EXPECT_EQ(pool._cacheParent->name(), "Bolt_cache");
    EXPECT_EQ(pool._cacheParent->parent(), &parent->transform());
    pool.PreInstantiate(3);
    // Remembered because GetGo takes from the back of the list, so this copy is the one expected
    // next.
    const auto third = pool._cacheList.back();
    auto field = SceneObject::create("Field");
    field->transform().setPosition({5, 0, 0});
    auto go = pool.GetGo(field->transformPtr());
    EXPECT_EQ(go, third);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform().parent(), &field->transform());
    EXPECT_EQ(go->transform().position(), glm::vec3(5, 0, 0));

    pool.PutGo(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform().parent(), pool._cacheParent.get());
    // A second put is logged and changes nothing; parking the same object twice would let two
    // callers receive it.
    pool.PutGo(go);
    EXPECT_EQ(errorsContaining("sample go has second put:" + go->name()), 1);
    EXPECT_EQ(pool._cacheList.size(), 3u);
    EXPECT_EQ(pool.GetGo(nullptr), go);  // the last parked comes out first

    auto stranger = SceneObject::create("Stranger");
    pool.PutGo(stranger);
    EXPECT_EQ(errorsContaining("Stranger was not handed out by this pool"), 1);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(pool._cacheList.size(), 2u);

    // A parked copy destroyed meanwhile is replaced by a fresh copy.
    engine::destroyImmediate(pool._cacheList.back());
    auto fresh = pool.GetGo(nullptr);
    EXPECT_FALSE(fresh->destroyed());
    EXPECT_EQ(pool._useList.size(), 2u);

    // The call logs an error while objects are still out and, given true, destroys them; the test
    // steps a frame before it looks at them.
    pool.ResetUseList(true);
    EXPECT_EQ(errorsContaining("the in-use list is not empty"), 1);
    frames(1);
    EXPECT_TRUE(go->destroyed());
    EXPECT_TRUE(fresh->destroyed());
    auto parked = pool._cacheList.front();
    pool.Destroy(false);
    frames(1);
    EXPECT_TRUE(parked->destroyed());
    EXPECT_TRUE(pool._cacheList.empty());
}

}  // namespace
}  // namespace orn::scene
