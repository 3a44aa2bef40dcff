/*
 * Drives destroyAfter with frame lengths chosen by hand, so that each expiry falls in a known
 * frame. The tests look at the object's existence between steps, and where it matters at a
 * Recorder's journal or the error log. The fixture's reset starts every test with the engine time
 * at zero.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/time.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using DelayedDestroy = EngineTest;

TEST_F(DelayedDestroy, GoesAtTheEndOfTheFrameWhoseTimeReachesTheDelay) {
    std::vector<std::string> journal;
    auto object = SceneObject::create("timed");
    object->addComponent<Recorder>(journal, "r");
    destroyAfter(object, 0.25f);
    EXPECT_TRUE(Object::exists(object)) << "nothing happens at the call";
    engine.step(0.1f);
    engine.step(0.1f);
    EXPECT_TRUE(Object::exists(object)) << "0.2 s have passed";
    journal.clear();
    // This step brings the time to 0.3 s, past the 0.25 s delay: the object gets one more update
    // and goes at the end of the same frame. The journal was cleared just before, so its first
    // line belongs to this frame.
    engine.step(0.1f);
    EXPECT_FALSE(Object::exists(object)) << "0.3 s have passed";
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "r.update") << "it still lived through that frame";
    EXPECT_EQ(journal.back(), "r.onDestroy");
}

TEST_F(DelayedDestroy, FollowsScaledTimeAndTheCallTime) {
    engine.step(1.0f);
    auto object = SceneObject::create("timed");
    destroyAfter(object, 1.5f);  // due at 2.5 s of engine time
    // Frames at scale 0 add nothing to the engine time, so it stays at 1 s; the two later steps
    // bring it to 2 s and then exactly 2.5 s.
    Time::setTimeScale(0);
    for (int i = 0; i < 5; ++i) engine.step(1.0f);
    EXPECT_TRUE(Object::exists(object)) << "a frozen time scale holds it back";
    Time::setTimeScale(1);
    engine.step(1.0f);
    EXPECT_TRUE(Object::exists(object)) << "2 s of engine time";
    engine.step(0.5f);
    EXPECT_FALSE(Object::exists(object));
}

TEST_F(DelayedDestroy, NoDelayIsThePlainDestroyAndBadDelaysAreLogged) {
    struct Case {
        float delay;
        bool logged;
    };
    // Zero and negative delays pass silently as no delay, while NaN and infinity leave one error
    // but still destroy the object.
    for (const Case& c : {Case{0, false}, Case{-1, false}, Case{NAN, true}, Case{HUGE_VALF, true}}) {
        Log::clearHistory();
        auto object = SceneObject::create("now");
        destroyAfter(object, c.delay);
        EXPECT_FALSE(Object::exists(object)) << "outside a frame it goes at once, delay " << c.delay;
        EXPECT_EQ(errors().size(), c.logged ? 1u : 0u) << c.delay;
    }
}

TEST_F(DelayedDestroy, AnObjectDestroyedMeanwhileOrByAResetIsLeftAlone) {
    auto first = SceneObject::create("first"), second = SceneObject::create("second");
    destroyAfter(first, 1);
    destroyAfter(second, 1);
    destroyImmediate(first);
    // Gives up the test's own reference too, so the pending destruction meets an object that
    // nothing here keeps in memory.
    first.reset();
    engine.step(2);
    EXPECT_FALSE(Object::exists(second));
    auto third = SceneObject::create("third");
    destroyAfter(third, 1);
    engine.reset();
    auto fresh = SceneObject::create("fresh");
    engine.step(2);
    EXPECT_TRUE(Object::exists(fresh)) << "the reset dropped the timed destruction";
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace orn::engine::testing
