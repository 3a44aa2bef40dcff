/*
 * Checks two ways of looking up clips by name, with no frames run. An Animation keeps one state
 * for each name, with a speed that belongs to the state, not to the clip. An override controller
 * answers to the names of its base controller's clips and returns the replacement where one is
 * set. Refused calls are counted through the fixture's error list.
 */
#include "engine/anim/animation.h"

#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;

class AnimationTest : public EngineTest {};

TEST_F(AnimationTest, StatesAreNamedClipsWithTheirOwnSpeed) {
    auto object = SceneObject::create("Hero");
    auto animation = object->addComponent<Animation>();
    auto walk = AnimationClip::create("walk", 1), run = AnimationClip::create("run", 2);
    animation->addClip(walk, "move");
    animation->addClip(run, "fast");
    // Replaces the clip under "move", so two states remain and both now play the same clip.
    animation->addClip(run, "move");
    animation->addClip(nullptr, "none");
    EXPECT_EQ(errors().size(), 1u);
    ASSERT_EQ(animation->clipCount(), 2);
    EXPECT_EQ(animation->state("move")->clip(), run) << "a state of the same name is replaced";
    EXPECT_EQ(animation->state("none"), nullptr);
    animation->state("fast")->setSpeed(-1);
    EXPECT_EQ(animation->state("fast")->speed(), -1.0f);
    // Both states share the clip run, so this shows that the speed set on "fast" stays with that
    // state.
    EXPECT_EQ(animation->state("move")->speed(), 1.0f);
    EXPECT_EQ(animation->state("fast")->length(), 2.0f);
}

TEST_F(AnimationTest, AnOverrideControllerMapsClipsByTheOriginalName) {
    auto idle = AnimationClip::create("idle"), attack = AnimationClip::create("attack");
    auto swing = AnimationClip::create("swing");
    auto base = RuntimeAnimatorController::create("base", {idle, attack});
    auto overrides = AnimatorOverrideController::create(base);
    EXPECT_EQ(overrides->clip("attack"), attack) << "an unreplaced clip plays itself";
    EXPECT_TRUE(overrides->setClip("attack", swing));
    EXPECT_EQ(overrides->clip("attack"), swing);
    EXPECT_EQ(overrides->clip("swing"), nullptr) << "only the base's names map";
    // The replacement takes the place of the original in the base's order.
    EXPECT_THAT(overrides->animationClips(), ElementsAre(idle, swing));
    EXPECT_FALSE(overrides->setClip("jump", swing));
    EXPECT_EQ(errors().size(), 1u);
    // Null takes the replacement away, so the name leads back to the base's own clip.
    EXPECT_TRUE(overrides->setClip("attack", nullptr));
    EXPECT_TRUE(overrides->setClip("idle", nullptr)) << "restoring an unreplaced clip is fine";
    EXPECT_EQ(overrides->clip("attack"), attack);
    // Without a base there are no names to map, so the lookup gives null.
    EXPECT_EQ(AnimatorOverrideController::create(nullptr)->clip("idle"), nullptr);
}

}  // namespace
}  // namespace orn::engine::testing
