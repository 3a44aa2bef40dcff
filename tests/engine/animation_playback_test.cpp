// Clip playback of the legacy Animation as frames pass: wrap modes, fades, queues, layers.

#include <limits>

#include <gmock/gmock.h>

#include "engine/anim/animation.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

// A power of two, so that times add up exactly.
constexpr float kDt = 0.25f;

class AnimationPlaybackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        animation = SceneObject::create("Hero")->addComponent<Animation>();
        // At 0.25 s a frame, walk lasts 4 frames, run 2 and wave 8. The frame counts in the tests
        // below rest on these lengths.
        animation->addClip(AnimationClip::create("walk", 1.0f), "walk");
        animation->addClip(AnimationClip::create("run", 0.5f), "run");
        animation->addClip(AnimationClip::create("wave", 2.0f), "wave");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    // Dereferences the lookup, so the name must belong to an existing state. Where a state may be
    // gone, the tests call animation->state() and compare with null.
    AnimationState& state(std::string_view name) { return *animation->state(name); }

    std::shared_ptr<Animation> animation;
};

TEST_F(AnimationPlaybackTest, WrapModesDecideWhatHappensPastTheEnd) {
    struct Case {
        // The component's mode counts only when the state's own mode is Default; Default in both
        // places acts like Once.
        WrapMode own, component;
        int frames;
        bool playing;
        // The state's time runs on past the end of the clip, while clipTime is the wrapped
        // position that is really applied.
        float time, clipTime;
    };
    using enum WrapMode;
    // Walk is 1 s long. Once reaches the end on frame 4, stops and is rewound to 0. At 1.25 s Loop
    // is at 0.25 and PingPong is on its way back at 2 - 1.25 = 0.75; at 2.25 s it runs forwards
    // again at 0.25. ClampForever holds 1.0 and still counts as playing.
    const Case cases[] = {
        {Once, Default, 3, true, 0.75f, 0.75f},     {Once, Loop, 4, false, 0.0f, 0.0f},
        {Default, Default, 5, false, 0.0f, 0.0f},   {Default, Loop, 5, true, 1.25f, 0.25f},
        {Loop, Once, 9, true, 2.25f, 0.25f},        {PingPong, Default, 5, true, 1.25f, 0.75f},
        {PingPong, Default, 9, true, 2.25f, 0.25f}, {ClampForever, Default, 6, true, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.own) << " frames " << c.frames);
        // Stopping rewinds walk, so each case starts at 0; play() alone would go on from where the
        // last case left it.
        animation->stop();
        animation->setWrapMode(static_cast<int>(c.component));
        state("walk").setWrapMode(static_cast<int>(c.own));
        ASSERT_TRUE(animation->play("walk"));
        frames(c.frames);
        EXPECT_EQ(animation->isPlaying(), c.playing);
        EXPECT_EQ(animation->isPlaying("walk"), c.playing);
        EXPECT_FLOAT_EQ(state("walk").time(), c.time);
        EXPECT_FLOAT_EQ(state("walk").appliedTime(), c.clipTime);
        EXPECT_FLOAT_EQ(state("walk").appliedWeight(), c.playing ? 1.0f : 0.0f);
    }
}

TEST_F(AnimationPlaybackTest, SpeedScalesTimeAndABackwardsOnceEndsAtTheStart) {
    state("walk").setSpeed(2.0f);
    animation->play("walk");
    frames(1);
    EXPECT_FLOAT_EQ(state("walk").normalizedTime(), 0.5f);
    state("walk").setSpeed(-1.0f);
    // Placed at the end, since backwards play ends at 0: three frames bring it from 1 to 0.25, and
    // the fourth reaches the start and stops it.
    state("walk").setNormalizedTime(1.0f);
    frames(3);
    EXPECT_FLOAT_EQ(state("walk").time(), 0.25f);
    frames(1);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationPlaybackTest, PlayStopsTheSameLayerOrAllAndGoesOnWhereItWas) {
    // On a layer of its own, wave is left alone by a plain play() and stopped by StopAll further
    // down.
    state("wave").setLayer(1);
    animation->play("wave");
    animation->play("walk");
    frames(2);
    EXPECT_TRUE(animation->isPlaying("wave")) << "another layer plays on";
    animation->play("walk");
    EXPECT_FLOAT_EQ(state("walk").time(), 0.5f) << "playing a playing state does not rewind it";
    animation->play("run");
    EXPECT_FALSE(state("walk").enabled());
    EXPECT_FLOAT_EQ(state("walk").time(), 0.0f) << "stopped states are rewound";
    animation->play("run", PlayMode::StopAll);
    EXPECT_FALSE(animation->isPlaying("wave"));
    EXPECT_FALSE(animation->play("jump"));
    EXPECT_FALSE(animation->play()) << "no default clip";
    EXPECT_EQ(errors().size(), 0u) << "a missing state is a warning";
}

TEST_F(AnimationPlaybackTest, CrossFadeMovesBothWeightsLinearly) {
    animation->play("walk");
    frames(1);
    animation->crossFade("wave", 0.5f);
    EXPECT_TRUE(state("wave").enabled());
    // The call itself moves no weight. The fade takes two frames, so the weights meet at 0.5 after
    // the first.
    EXPECT_FLOAT_EQ(state("wave").weight(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(state("walk").weight(), 0.5f);
    EXPECT_FLOAT_EQ(state("wave").weight(), 0.5f);
    EXPECT_FLOAT_EQ(state("walk").appliedWeight(), 0.5f);
    EXPECT_FLOAT_EQ(state("wave").appliedWeight(), 0.5f);
    frames(1);
    EXPECT_FALSE(state("walk").enabled()) << "faded out, so stopped";
    EXPECT_FLOAT_EQ(state("wave").weight(), 1.0f);
    // The new state's time runs from the start of the fade, not from its end.
    EXPECT_FLOAT_EQ(state("wave").time(), 0.5f);
}

TEST_F(AnimationPlaybackTest, BlendLeavesOthersAndLayersShareTheWeight) {
    animation->play("walk");
    state("walk").setWrapMode(static_cast<int>(WrapMode::Loop));
    animation->blend("wave", 0.5f, 0.5f);
    frames(1);
    // Half of the 0.5 s fade has passed, so the weight is half of its target of 0.5.
    EXPECT_FLOAT_EQ(state("wave").weight(), 0.25f);
    EXPECT_FLOAT_EQ(state("walk").weight(), 1.0f);
    // The layer's weights add up to 1.25, so both are divided by that: 1 / 1.25 = 0.8 and 0.25 /
    // 1.25 = 0.2.
    EXPECT_FLOAT_EQ(state("walk").appliedWeight(), 0.8f) << "one layer over full weight is scaled down";
    EXPECT_FLOAT_EQ(state("wave").appliedWeight(), 0.2f);
    state("wave").setLayer(1);
    frames(1);
    // The fade has reached its target of 0.5. The higher layer is served first, and walk gets the
    // remaining 0.5 in spite of its own weight of 1.
    EXPECT_FLOAT_EQ(state("wave").appliedWeight(), 0.5f);
    EXPECT_FLOAT_EQ(state("walk").appliedWeight(), 0.5f) << "the lower layer gets what the higher leaves";
    state("wave").setBlendMode(static_cast<int>(AnimationBlendMode::Additive));
    // Works out the applied weights again without moving time, so the change of blend mode is the
    // only difference.
    animation->sample();
    EXPECT_FLOAT_EQ(state("walk").appliedWeight(), 1.0f) << "additive states take nothing from others";
    EXPECT_FLOAT_EQ(state("wave").appliedWeight(), 0.5f);
}

TEST_F(AnimationPlaybackTest, AQueuedPlayStartsWhenTheOthersEndAndItsCopyGoesAway) {
    animation->play("walk");
    auto queued = animation->playQueued("run");
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->name(), "run - Queued Clone");
    // The copy is counted among the states but not among the clips.
    EXPECT_EQ(animation->states().size(), 4u);
    EXPECT_EQ(animation->clipCount(), 3);
    frames(3);
    EXPECT_FALSE(animation->isPlaying("run"));
    frames(1);
    EXPECT_FALSE(state("walk").enabled());
    EXPECT_TRUE(queued->enabled()) << "started in the frame the walk ended";
    // Asking by the state's name also finds its queued copy, although state("run") still returns
    // the original, which stays disabled.
    EXPECT_TRUE(animation->isPlaying("run"));
    EXPECT_FALSE(state("run").enabled()) << "the copy plays, not the state";
    frames(2);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->states().size(), 3u) << "the finished copy is removed";
    EXPECT_EQ(animation->playQueued("jump"), nullptr);
}

TEST_F(AnimationPlaybackTest, QueuedPlaysRunInTurnAndPlayNowStartsAtOnce) {
    animation->play("run");
    auto first = animation->playQueued("walk");
    auto second = animation->playQueued("run");
    // Run takes two frames, then the queued walk four, and only after that does the second copy
    // start.
    frames(2);
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(second->enabled()) << "waits for the first queued";
    frames(4);
    EXPECT_TRUE(second->enabled());
    // PlayNow does not wait for its turn: the new copy is enabled before any frame passes.
    auto now = animation->playQueued("wave", QueueMode::PlayNow);
    EXPECT_TRUE(now->enabled());
    EXPECT_FALSE(second->enabled()) << "PlayNow stops the same layer too";
    animation->stop();
    EXPECT_EQ(animation->states().size(), 3u) << "stop drops every copy";
}

TEST_F(AnimationPlaybackTest, AQueuedCrossFadeStartsSoThatItEndsWithTheOthers) {
    animation->play("walk");
    // Walk ends at 1 s and the fade takes 0.5 s, so it has to start at 0.5 s, on the second frame.
    // Both weights are then half way on the third, and walk is out on the fourth, just as its clip
    // ends.
    auto queued = animation->crossFadeQueued("wave", 0.5f);
    frames(1);
    EXPECT_FALSE(queued->enabled());
    frames(1);
    EXPECT_TRUE(queued->enabled()) << "0.5 s before the walk ends";
    frames(1);
    EXPECT_FLOAT_EQ(queued->weight(), 0.5f);
    EXPECT_FLOAT_EQ(state("walk").weight(), 0.5f);
    frames(1);
    EXPECT_FALSE(state("walk").enabled());
    EXPECT_FLOAT_EQ(queued->weight(), 1.0f);
}

TEST_F(AnimationPlaybackTest, SampleAppliesWithoutAdvancingAndSyncLayerAligns) {
    animation->play("walk");
    animation->blend("wave", 1.0f, 0.0f);
    state("walk").setTime(0.4f);
    state("wave").setTime(1.6f);
    animation->sample();
    EXPECT_FLOAT_EQ(state("walk").appliedTime(), 0.4f);
    EXPECT_FLOAT_EQ(state("walk").time(), 0.4f);
    animation->syncLayer(0);
    // Walk stands at 0.4 / 1 = 0.4 of its length and wave at 1.6 / 2 = 0.8; both are moved to the
    // average, 0.6.
    EXPECT_FLOAT_EQ(state("walk").normalizedTime(), 0.6f);
    EXPECT_FLOAT_EQ(state("wave").normalizedTime(), 0.6f);
    // With a name, rewind() touches that state; without one it rewinds them all.
    animation->rewind("wave");
    EXPECT_FLOAT_EQ(state("wave").time(), 0.0f);
    animation->rewind();
    EXPECT_FLOAT_EQ(state("walk").time(), 0.0f);
    EXPECT_TRUE(animation->isPlaying()) << "rewinding does not stop";
}

TEST_F(AnimationPlaybackTest, TheDefaultClipPlaysByItselfOnTheFirstFrame) {
    // Setting a clip is enough for it to start by itself. The other component must switch this off
    // before its first frame.
    animation->setClip(animation->getClip("run"));
    auto other = SceneObject::create("Other")->addComponent<Animation>();
    other->addClip(AnimationClip::create("idle", 1.0f), "idle");
    other->setClip(other->getClip("idle"));
    other->setPlayAutomatically(false);
    frames(1);
    EXPECT_TRUE(animation->isPlaying("run"));
    // The clip starts early enough in the first frame for that frame's 0.25 s to count.
    EXPECT_FLOAT_EQ(state("run").time(), 0.25f);
    EXPECT_FALSE(other->isPlaying());
    animation->setEnabled(false);
    frames(1);
    EXPECT_FLOAT_EQ(state("run").time(), 0.25f) << "a disabled component does not advance";
}

TEST_F(AnimationPlaybackTest, SubClipsTakeTheirLengthFromFramesAtTheClipRate) {
    auto source = AnimationClip::create("attack", 2.0f);
    // 30 frames giving 1 s means a rate of 30 frames a second, and the 2 s source has 60 frames.
    animation->addClip(source, "windup", 15, 45);
    EXPECT_FLOAT_EQ(state("windup").length(), 1.0f);
    // Frames 0 to 29 span 29 steps; the loop flag adds one more frame to lead back to the start,
    // which makes 30 frames, or 1 s.
    animation->addClip(source, "loop", 0, 29, true);
    EXPECT_FLOAT_EQ(state("loop").length(), 1.0f);
    // The new rate applies to the sub-clips cut from here on. At 10 a second the source has 20
    // frames, so frame 20 is the last valid end and 21 is refused.
    source->setFrameRate(10);
    animation->addClip(source, "tail", 10, 20);
    EXPECT_FLOAT_EQ(state("tail").length(), 1.0f);
    EXPECT_THROW(animation->addClip(source, "past", 10, 21), std::invalid_argument);
    EXPECT_THROW(animation->addClip(source, "backwards", 5, 4), std::invalid_argument);
    EXPECT_THROW(animation->addClip(source, "before", -1, 4), std::invalid_argument);
    // The three clips from SetUp and the three cuts that succeeded; a refused call adds nothing.
    EXPECT_EQ(animation->clipCount(), 6);
    animation->removeClip(animation->getClip("windup"));
    EXPECT_EQ(animation->state("windup"), nullptr) << "removed by its clip";
    EXPECT_EQ(animation->clipCount(), 5);
}

TEST_F(AnimationPlaybackTest, TheEnumeratorStepsOverTheStatesAndSkipsWhatWent) {
    auto states = animation->getEnumerator();
    // The enumerator starts before the first state, so current() is null until moveNext() is
    // called, and null again once it has run past the end.
    EXPECT_EQ(states->current(), nullptr);
    std::vector<std::string> names;
    while (states->moveNext()) names.push_back(std::dynamic_pointer_cast<AnimationState>(states->current())->name());
    EXPECT_THAT(names, ::testing::ElementsAre("walk", "run", "wave"));
    EXPECT_EQ(states->current(), nullptr);
    states->reset();
    // Removed after the enumerator was made, so moveNext() has to notice that walk is gone and go
    // on to run.
    animation->removeClip("walk");
    ASSERT_TRUE(states->moveNext());
    EXPECT_EQ(std::dynamic_pointer_cast<AnimationState>(states->current())->name(), "run");

    auto gone = SceneObject::create("Gone"), kept = SceneObject::create("Kept");
    ObjectEnumerator objects({gone, kept});
    // The enumerator was given both objects while they were alive; it checks for destroyed ones as
    // it moves.
    destroyImmediate(gone);
    ASSERT_TRUE(objects.moveNext());
    EXPECT_EQ(objects.current(), kept) << "a destroyed object is skipped";
    EXPECT_FALSE(objects.moveNext());
}

TEST_F(AnimationPlaybackTest, ImpossibleSettingsAreRefused) {
    // Modes arrive as plain integers, so a number that matches no supported mode is refused
    // instead of being cast.
    EXPECT_THROW(state("walk").setWrapMode(3), std::invalid_argument);
    EXPECT_THROW(animation->setCullingType(4), std::invalid_argument);
    EXPECT_THROW(state("walk").setBlendMode(2), std::invalid_argument);
    // A NaN speed would turn the state's time into NaN, and no comparison with the clip's end
    // would hold any more.
    EXPECT_THROW(state("walk").setSpeed(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(playModeOf(1), std::invalid_argument);
    EXPECT_THROW(queueModeOf(1), std::invalid_argument);
}

}  // namespace
}  // namespace orn::engine::testing
