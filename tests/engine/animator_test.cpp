/*
 * Drives an animator through whole engine frames and checks which state it is in, how far that
 * state has played and how a fade shares out the weights. The fixture builds one controller with
 * three states and four parameters; a test may edit its graph, puts it on a new animator and then
 * steps the engine. States and transitions move on only in those steps, so a first frame has to
 * run before there is a current state to look at. Calls such as play() and crossFade() act at once
 * on the state that frame entered.
 */
#include "engine/anim/animator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/engine_fixture.h"
#include "engine/scene/scene_object.h"

namespace orn::engine {
namespace {

constexpr float kFrame = 1.0f / 30;

// Holds the controller that the tests share with their animators. SetUp() builds it afresh, so
// edits to its graph don't leak from one test to the next.
class AnimatorTest : public testing::EngineTest {
protected:
    // States idle (1 s, looping), run (0.6 s, looping) and wave (0.5 s).
    void SetUp() override {
        EngineTest::SetUp();
        auto idle = AnimationClip::create("idle", 1.0f);
        idle->setLooping(true);
        auto run = AnimationClip::create("run", 0.6f);
        run->setLooping(true);
        // Wave is left without setLooping(), so it is the one state that can come to an end; the
        // exit time test needs that.
        controller = RuntimeAnimatorController::create("hero", {idle, run, AnimationClip::create("wave", 0.5f)});
        auto& g = controller->editGraph();
        // The zeros are the starting values: a condition that needs more than zero, or a set flag,
        // fails until a test changes the parameter.
        g.parameters = {{"speed", AnimatorParameterType::Float, 0},
                        {"moving", AnimatorParameterType::Bool, 0},
                        {"combo", AnimatorParameterType::Int, 0},
                        {"greet", AnimatorParameterType::Trigger, 0}};
    }
    // Every call makes a new scene object with its own animator, but all of them share the one
    // controller. No frame has run yet when it returns, so no state has been entered.
    std::shared_ptr<Animator> animator() {
        auto a = SceneObject::create("hero")->addComponent<Animator>();
        a->setRuntimeAnimatorController(controller);
        return a;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.step(kFrame);
    }

    std::shared_ptr<RuntimeAnimatorController> controller;
};

TEST_F(AnimatorTest, EntersTheDefaultStateAndPlaysItWithTheFrameTimeAndSpeed) {
    auto a = animator();
    EXPECT_EQ(a->currentStateInfo().fullPathHash, 0) << "no state before the first frame";
    frames(15);
    auto info = a->currentStateInfo();
    EXPECT_TRUE(info.isName("idle"));
    EXPECT_NE(info.fullPathHash, 0);
    EXPECT_TRUE(info.loop);
    // 15 frames of 1/30 s are 0.5 s, which is half of idle's one second.
    EXPECT_NEAR(info.normalizedTime, 0.5, 1e-4);
    a->setSpeed(0);  // as a freeze leaves it
    frames(15);
    EXPECT_NEAR(a->currentStateInfo().normalizedTime, 0.5, 1e-4);
    a->setSpeed(2);
    // At speed 2, three frames play 3 / 30 * 2 = 0.2 s, which takes idle from 0.5 to 0.7.
    frames(3);
    EXPECT_NEAR(a->currentStateInfo().normalizedTime, 0.7, 1e-4);
    controller->editGraph().defaultState = "wave";
    // Setting the same controller again makes the animator start over, and the next frame enters
    // the new default state instead of going on with idle.
    a->setRuntimeAnimatorController(controller);
    frames(1);
    EXPECT_TRUE(a->currentStateInfo().isName("wave"));
    EXPECT_FALSE(a->currentStateInfo().loop);
}

TEST_F(AnimatorTest, CrossFadeMovesTheWeightsLinearlyUntilTheNewStateHasAllOfIt) {
    auto a = animator();
    frames(1);
    ASSERT_TRUE(a->crossFadeInFixedTime("run", 0.3f));
    EXPECT_TRUE(a->isInTransition());
    EXPECT_TRUE(a->nextStateInfo().isName("run"));
    struct Step {
        int frames;
        float runWeight;
    };
    // The fade lasts 0.3 s, or 9 frames, so 3 frames give run a third and 6 give it two thirds.
    // The two weights add up to 1, and idle stays the current state until the fade is over.
    for (const Step s : {Step{3, 1.0f / 3}, Step{3, 2.0f / 3}}) {
        frames(s.frames);
        EXPECT_NEAR(a->stateWeight("run"), s.runWeight, 1e-3);
        EXPECT_NEAR(a->stateWeight("idle"), 1 - s.runWeight, 1e-3);
        EXPECT_TRUE(a->currentStateInfo().isName("idle"));
    }
    // These make 10 frames in all, one more than the fade needs, so rounding in the summed frame
    // times can't leave it just short of its end.
    frames(4);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_FLOAT_EQ(a->stateWeight("run"), 1);
    EXPECT_FLOAT_EQ(a->stateWeight("idle"), 0);
    EXPECT_TRUE(a->currentStateInfo().isName("run"));
    EXPECT_EQ(a->nextStateInfo().fullPathHash, 0);
    // The new state played from its start through the fade: 10 frames of 0.6 s.
    EXPECT_NEAR(a->currentStateInfo().normalizedTime, (10 * kFrame) / 0.6f, 1e-3);
    // A fade given as a share of the state's length: half of run is 0.3 s again.
    ASSERT_TRUE(a->crossFade("wave", 0.5f));
    frames(5);
    // Five frames are 0.167 s of the 0.3 s fade, so wave has about 0.556 of the weight.
    EXPECT_NEAR(a->stateWeight("wave"), 5 * kFrame / 0.3f, 1e-3);
    // play() ends a fade at once.
    ASSERT_TRUE(a->play("idle"));
    EXPECT_FALSE(a->isInTransition());
    EXPECT_FLOAT_EQ(a->stateWeight("idle"), 1);
}

TEST_F(AnimatorTest, TransitionsStartWhenTheirConditionsHold) {
    using Mode = AnimatorConditionMode;
    // One condition on the transition from idle to run, the call that sets its parameter, and
    // whether run must be reached. The cases take in the limits, such as 0.5 not being greater
    // than 0.5, and a setter of the wrong type, which leaves speed at 0.
    struct Case {
        const char* what;
        AnimatorCondition condition;
        std::function<void(Animator&)> set;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"bool set", {"moving", Mode::If, 0}, [](Animator& a) { a.setBool("moving", true); }, true},
        {"bool unset", {"moving", Mode::If, 0}, [](Animator&) {}, false},
        {"bool not", {"moving", Mode::IfNot, 0}, [](Animator&) {}, true},
        {"float above", {"speed", Mode::Greater, 0.5f}, [](Animator& a) { a.setFloat("speed", 0.6f); }, true},
        {"float at", {"speed", Mode::Greater, 0.5f}, [](Animator& a) { a.setFloat("speed", 0.5f); }, false},
        {"float below", {"speed", Mode::Less, 0.5f}, [](Animator& a) { a.setFloat("speed", 0.4f); }, true},
        {"int equal", {"combo", Mode::Equals, 3}, [](Animator& a) { a.setInteger("combo", 3); }, true},
        {"int other", {"combo", Mode::Equals, 3}, [](Animator& a) { a.setInteger("combo", 2); }, false},
        {"int not equal", {"combo", Mode::NotEqual, 3}, [](Animator& a) { a.setInteger("combo", 2); }, true},
        {"trigger", {"greet", Mode::If, 0}, [](Animator& a) { a.setTrigger("greet"); }, true},
        {"trigger reset",
         {"greet", Mode::If, 0},
         [](Animator& a) { a.setTrigger("greet"), a.resetTrigger("greet"); },
         false},
        {"wrong type", {"speed", Mode::Greater, 0.5f}, [](Animator& a) { a.setInteger("speed", 9); }, false},
        {"unknown parameter", {"nothing", Mode::If, 0}, [](Animator& a) { a.setBool("nothing", true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework calls SetUp() once per test, so each case resets the engine and
        // builds the controller again; otherwise parameters and states would carry over from the
        // case before.
        engine.reset();
        SetUp();
        controller->editGraph().transitions = {{"idle", "run", 0.1f, false, 1, {c.condition}}};
        auto a = animator();
        // Idle has to be entered first, because the transition starts from it.
        frames(1);
        c.set(*a);
        // The fade takes 0.1 s, or 3 frames, and run becomes the current state only when it ends.
        // Six frames leave room for the start and the whole fade.
        frames(6);
        EXPECT_EQ(a->currentStateInfo().isName("run"), c.moves);
    }
}

TEST_F(AnimatorTest, ATransitionConsumesItsTriggerAndOneWithExitTimeWaitsForIt) {
    auto& transitions = controller->editGraph().transitions;
    transitions = {
        {"", "wave", 0.0f, false, 1, {{"greet", AnimatorConditionMode::If, 0}}},  // from any state
        {"wave", "idle", 0.0f, true, 1.0f, {}},                                   // when wave has played
    };
    auto a = animator();
    frames(1);
    a->setTrigger("greet");
    frames(1);
    EXPECT_TRUE(a->currentStateInfo().isName("wave"));
    // Wave lasts 15 frames. After these 13 it is still short of its end, and the 3 that follow
    // take it past it, so the exit time lets it go back to idle.
    frames(13);
    EXPECT_TRUE(a->currentStateInfo().isName("wave")) << "0.5 s not played yet";
    frames(3);
    EXPECT_TRUE(a->currentStateInfo().isName("idle")) << "back once wave ended";
    frames(30);
    EXPECT_TRUE(a->currentStateInfo().isName("idle")) << "the trigger was used up";
}

TEST_F(AnimatorTest, UnknownStatesAndParametersAreRefusedAndChangeNothing) {
    auto a = animator();
    frames(1);
    EXPECT_FALSE(a->play("fly"));
    EXPECT_FALSE(a->crossFadeInFixedTime("fly", 0.2f));
    EXPECT_TRUE(a->currentStateInfo().isName("idle"));
    EXPECT_FALSE(a->isInTransition());
    a->setBool("speed", true);
    EXPECT_FLOAT_EQ(a->getFloat("speed"), 0);
    EXPECT_FALSE(a->getBool("missing"));
    a->setFloat("speed", 2.5f);
    EXPECT_FLOAT_EQ(a->getFloat("speed"), 2.5f);
    // Four calls above were refused: the play and the fade to "fly", setBool() on a float and
    // getBool() on a missing name. The count is taken before the animator without a controller is
    // used, so its refusal doesn't add to it.
    int warnings = 0;
    for (const auto& line : Log::history())
        if (line.severity == LogSeverity::Warning && line.text.starts_with("Animator.")) ++warnings;
    EXPECT_EQ(warnings, 4);
    auto bare = SceneObject::create("bare")->addComponent<Animator>();
    frames(1);
    EXPECT_FALSE(bare->play("idle"));
    EXPECT_EQ(bare->currentStateInfo().fullPathHash, 0);
}

TEST_F(AnimatorTest, AnOverrideControllerPlaysItsReplacementUnderTheBaseStateName) {
    auto over = AnimatorOverrideController::create(controller);
    ASSERT_TRUE(over->setClip("run", AnimationClip::create("sprint", 2.0f)));
    auto a = animator();
    a->setRuntimeAnimatorController(over);
    EXPECT_TRUE(a->hasParameter("moving")) << "the base's parameters";
    frames(1);
    EXPECT_TRUE(a->currentStateInfo().isName("idle"));
    ASSERT_TRUE(a->play("run"));
    frames(1);
    // The state is still called "run" but has the length of "sprint", 2 s, and not the 0.6 s of
    // the base clip.
    EXPECT_FLOAT_EQ(a->currentStateInfo().length, 2.0f);
}

}  // namespace
}  // namespace orn::engine
