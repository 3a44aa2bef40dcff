// The animation wrapper, the animation-swap trigger and the components on particle systems,
// line renderers, materials and the AR plane tracking, over frames run by the engine.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/ar/ar_plane_tracking.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/screen.h"
#include "scene/flexible_particle.h"
#include "scene/line_render_path.h"
#include "scene/orn_animation.h"
#include "scene/orn_trigger_animation.h"
#include "scene/plane_track.h"
#include "scene/uv_move.h"

namespace orn::scene {
namespace {

using engine::AnimationClip;
using engine::SceneObject;

// Thirty frames make one second, the basis of the frame counts below.
constexpr float kFrame = 1.0f / 30;

// Each test builds its own scene on the shared engine and advances it by whole frames; the reset
// on both sides keeps objects, log lines and time from leaking into the next test.
class AnimationAndEffectComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.reset(); }
    void TearDown() override { engine.reset(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.step(kFrame);
    }
    // New clips on each call, so characters share none. The tests rely on these values: idle loops
    // and lasts 1 s, wave plays once and lasts 3 s.
    static std::vector<std::shared_ptr<AnimationClip>> clips() {
        auto idle = AnimationClip::create("idle", 1.0f);
        idle->setLooping(true);
        return {idle, AnimationClip::create("wave", 3.0f)};
    }
    static std::shared_ptr<engine::Animation> legacyOn(SceneObject& object) {
        auto animation = object.addComponent<engine::Animation>();
        // Each clip is added under its own name, so the idle state exists by the time its wrap
        // mode is set.
        for (const auto& clip : clips()) animation->addClip(clip, clip->name());
        animation->state("idle")->setWrapMode(2);
        return animation;
    }
    static std::shared_ptr<engine::Animator> animatorOn(SceneObject& object) {
        auto animator = object.addComponent<engine::Animator>();
        animator->setRuntimeAnimatorController(engine::RuntimeAnimatorController::create("hero", clips()));
        return animator;
    }
    // Counts over the whole log history, so a test that loops over cases must reset the engine
    // between them.
    static int errorsContaining(const std::string& text) {
        int count = 0;
        for (const auto& line : engine::Log::history())
            if (line.severity == engine::LogSeverity::Error && line.text.find(text) != std::string::npos) ++count;
        return count;
    }

    // The member has the same name as the namespace. Writing engine::X still works, because a name
    // before :: is looked up among namespaces and types only.
    engine::Engine& engine = engine::Engine::instance();
};

TEST_F(AnimationAndEffectComponentsTest, TriggerAnimationSwapsOncePerRefreshTime) {
    struct Case {
        const char* what;
        bool animator, legacy;
    };
    // With both components assigned, the playing lambda asks the animator, so that case checks the
    // animator's answer and not the legacy component's.
    for (const Case c : {Case{"animator", true, false}, Case{"legacy", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.what);
        engine.reset();
        auto volume = SceneObject::create("volume");
        volume->addComponent<engine::BoxCollider>()->isTrigger = true;
        auto character = SceneObject::create("character");
        auto swap = volume->addComponent<OrnTriggerAnimation>();
        if (c.animator) swap->animator = animatorOn(*character);
        if (c.legacy) swap->ani = legacyOn(*character);
        swap->srcAniName = "idle";
        swap->destAniName = "wave";
        swap->mRefreshTime = 1.0f;
        auto body = SceneObject::create("body");
        body->addComponent<engine::SphereCollider>()->radius = 0.25f;
        // Without gravity the body stays where the test puts it, so entries come only from the
        // moves in passThrough.
        body->addComponent<engine::RigidBody>()->useGravity = false;
        auto playing = [&](const std::string& name) {
            if (swap->animator) return swap->animator->currentStateInfo().isName(name);
            return swap->ani->isPlaying(name);
        };
        // In and out of the volume: one entry each time.
        auto passThrough = [&] {
            body->transform().setPosition({0, 0, 0});
            frames(2);
            body->transform().setPosition({20, 0, 0});
            frames(2);
        };
        // The body is created at the origin, inside the volume. Moving it out before the first
        // frame keeps that from counting as an entry.
        body->transform().setPosition({20, 0, 0});
        frames(1);
        EXPECT_TRUE(playing("idle")) << "the idle animation plays from the start";
        passThrough();
        EXPECT_TRUE(playing("wave"));
        EXPECT_TRUE(swap->mPlayed);
        // Had the second pass restarted wave, its time would be back at about this value, as both
        // passes take the same frames. A greater value shows that it ran on.
        const float waved = swap->animator ? swap->animator->currentStateInfo().normalizedTime : 0;
        passThrough();  // within mRefreshTime: ignored, the swap is not restarted
        if (swap->animator) EXPECT_GT(swap->animator->currentStateInfo().normalizedTime, waved);
        EXPECT_TRUE(playing("wave"));
        // The two passes took 8 frames, so 22 more complete the 30 frames, or 1 s, since the first
        // one began. An ignored entry that renewed the wait would hold wave for about 4 frames
        // longer. Wave itself lasts 3 s, so it is the wait that brings idle back, not the clip's
        // end.
        frames(30 - 8);  // the wait ends a second after the first entry
        EXPECT_TRUE(playing("idle"));
        EXPECT_FALSE(swap->mPlayed);
        passThrough();
        EXPECT_TRUE(playing("wave")) << "the next entry after the wait swaps again";
    }
}

TEST_F(AnimationAndEffectComponentsTest, AWrapperOverNothingLogsOnceAndAnswersEmpty) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<OrnAnimation>()> make;
        const char* error;
    };
    // The null pointers are typed because the type picks the constructor; a bare nullptr would fit
    // both.
    const std::vector<Case> cases = {
        {"legacy", [] { return std::make_shared<OrnAnimation>(std::shared_ptr<engine::Animation>()); },
         "OrnAnimation 请指派正确的Animation, 当前为null"},
        {"animator", [] { return std::make_shared<OrnAnimation>(std::shared_ptr<engine::Animator>()); },
         "OrnAnimation 请指派正确的Animator, 当前为null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        auto wrapper = c.make();
        wrapper->playAnimation("idle");
        wrapper->setSpeed(2);
        wrapper->setSpeed(2, "idle");
        wrapper->crossFade("idle");
        wrapper->resetLayer(0);
        EXPECT_EQ(wrapper->playAnimationQueued("idle"), nullptr);
        EXPECT_EQ(wrapper->crossFadeQueued("idle"), nullptr);
        EXPECT_FALSE(wrapper->animationExist("idle"));
        EXPECT_FLOAT_EQ(wrapper->getAniLength("idle"), 0);
        EXPECT_FALSE(wrapper->getAniLoop("idle"));
        EXPECT_FALSE(wrapper->isPlaying("idle"));
        // The only call in this list that throws; the others do nothing or give null, false or
        // zero.
        EXPECT_THROW(wrapper->getBone(""), std::logic_error);
        EXPECT_EQ(errorsContaining(c.error), 1);
        // Checked along with the error count, so that a warning or a second message from a later
        // call would fail too.
        EXPECT_EQ(engine::Log::history().size(), 1u) << "nothing else is logged";
    }
}

TEST_F(AnimationAndEffectComponentsTest, TheWrapperDrivesALegacyComponent) {
    auto character = SceneObject::create("character");
    auto bone = SceneObject::create("hand");
    // getBone searches by object name below the character, so the hand has to be its child to be
    // found.
    bone->transform().setParent(&character->transform());
    OrnAnimation wrapper(legacyOn(*character));
    EXPECT_TRUE(wrapper.animationExist("wave"));
    EXPECT_FALSE(wrapper.animationExist("fly"));
    EXPECT_FLOAT_EQ(wrapper.getAniLength("wave"), 3);
    EXPECT_FLOAT_EQ(wrapper.getAniLength("fly"), 0);
    EXPECT_TRUE(wrapper.getAniLoop("idle"));
    EXPECT_FALSE(wrapper.getAniLoop("wave"));
    // An empty name means the character's own transform, and an unknown one gives null rather than
    // an error.
    EXPECT_EQ(wrapper.getBone("")->sceneObjectPtr(), character);
    EXPECT_EQ(wrapper.getBone("hand")->sceneObjectPtr(), bone);
    EXPECT_EQ(wrapper.getBone("foot"), nullptr);
    wrapper.playAnimation("idle");
    frames(1);
    EXPECT_TRUE(wrapper.isPlaying("idle"));
    wrapper.crossFade("fly");  // no such clip: nothing happens, nothing is logged
    // The history covers the whole test so far, so the questions about "fly" and "foot" above must
    // have logged nothing either.
    EXPECT_TRUE(engine::Log::history().empty());
    wrapper.setSpeed(0.5f);
    // The named call changes its own state only: idle keeps the 0.5 set just before, while wave
    // goes to 3.
    wrapper.setSpeed(3, "wave");
    EXPECT_FLOAT_EQ(wrapper.getAnimationState("idle")->speed(), 0.5f);
    EXPECT_FLOAT_EQ(wrapper.getAnimationState("wave")->speed(), 3);
    wrapper.setLayerAndWeight("wave", 2, 1, engine::AnimationBlendMode::Additive);
    // This pointer is kept to the end: the checks after resetLayer read the same state object.
    auto wave = wrapper.getAnimationState("wave");
    EXPECT_EQ(wave->layer(), 2);
    EXPECT_FLOAT_EQ(wave->weight(), 1);
    EXPECT_EQ(wave->blendMode(), engine::AnimationBlendMode::Additive);
    wrapper.crossFade("wave", 0.2f);
    // 3 frames are 0.1 s, halfway through the 0.2 s fade; a state counts as playing while it is
    // still fading in.
    frames(3);
    EXPECT_TRUE(wrapper.isPlaying("wave"));
    // Only looping states go with stopLayerLoopAnim; resetLayer takes every state of the layer.
    wrapper.getAnimationState("idle")->setLayer(2);
    wrapper.stopLayerLoopAnim(2);
    EXPECT_FALSE(wrapper.isPlaying("idle"));
    EXPECT_TRUE(wrapper.isPlaying("wave"));
    // More than a stop: the state also loses its weight and is disabled, so the weight of 1 set
    // earlier is gone afterwards.
    wrapper.resetLayer(2);
    EXPECT_FALSE(wrapper.isPlaying("wave"));
    EXPECT_FLOAT_EQ(wave->weight(), 0);
    EXPECT_FALSE(wave->enabled());
}

TEST_F(AnimationAndEffectComponentsTest, TheWrapperAsksAnAnimatorAboutTheStateItMovesInto) {
    auto character = SceneObject::create("character");
    auto animator = animatorOn(*character);
    OrnAnimation wrapper(animator);
    // With an animator any name is said to exist, unlike the legacy case where "fly" is refused,
    // so the answer cannot be used to test for a state.
    EXPECT_TRUE(wrapper.animationExist("anything at all"));
    frames(1);
    struct Ask {
        const char* name;
        float length;
        bool loop, playing;
    };
    auto expectAnswers = [&](const char* when, std::vector<Ask> asks) {
        SCOPED_TRACE(when);
        for (const auto& a : asks) {
            SCOPED_TRACE(a.name);
            EXPECT_FLOAT_EQ(wrapper.getAniLength(a.name), a.length);
            EXPECT_EQ(wrapper.getAniLoop(a.name), a.loop);
            EXPECT_EQ(wrapper.isPlaying(a.name), a.playing);
        }
    };
    // Wave is in the controller but is neither the current nor the next state, so its length is 0.
    expectAnswers("idle", {{"idle", 1, true, true}, {"wave", 0, false, false}});
    // The fade takes 0.5 s, or 15 frames. After 2 frames both states are involved; after 22 only
    // wave is left.
    ASSERT_TRUE(animator->crossFadeInFixedTime("wave", 0.5f));
    frames(2);
    // Moving into wave: the next state answers, and the current one is no longer playing.
    expectAnswers("fading", {{"idle", 1, true, false}, {"wave", 3, false, true}});
    frames(20);
    expectAnswers("waving", {{"idle", 0, false, false}, {"wave", 3, false, true}});
    // 112 frames since the fade began are about 3.7 s, past wave's 3 s. As it does not loop it
    // stops counting as playing, yet it is still the current state and keeps its length.
    frames(90);
    expectAnswers("waved", {{"wave", 3, false, false}});
    wrapper.setSpeed(0);
    EXPECT_FLOAT_EQ(animator->speed(), 0);
    // The change shows at once, with no frame run and the animator's speed at 0.
    wrapper.playAnimation("idle");
    EXPECT_TRUE(animator->currentStateInfo().isName("idle"));
    // Animation states belong to the legacy component, so asking for one over an animator throws
    // instead of giving null.
    EXPECT_THROW(wrapper.getAnimationState("idle"), std::logic_error);
}

TEST_F(AnimationAndEffectComponentsTest, FlexibleParticleScalesActiveSystemsToTheScreenOnce) {
    struct Case {
        int width, height;
        float ratio;
    };
    // The scale is the aspect ratio over a reference. 1920x1080 gives 1.7778 / 1.775 = 1.0016 and
    // 1136x640 gives exactly 1, while the wider 2400x1080 is divided by 2 instead: 2.2222 / 2 =
    // 1.1111.
    for (const Case c :
         {Case{2400, 1080, 2400.0f / 1080 * 0.5f}, Case{1920, 1080, 1920.0f / 1080 * 640 / 1136}, Case{1136, 640, 1}}) {
        SCOPED_TRACE(c.width);
        engine.reset();
        engine::Screen::setResolution(c.width, c.height, false);
        auto root = SceneObject::create("effect");
        auto own = root->addComponent<engine::ParticleSystem>();
        auto child = SceneObject::create("sparks");
        child->transform().setParent(&root->transform());
        auto sparks = child->addComponent<engine::ParticleSystem>();
        sparks->startSize = 2;
        auto off = SceneObject::create("off");
        off->transform().setParent(&root->transform());
        // An inactive child is passed over, so its system keeps the default size of 1.
        off->setActive(false);
        auto unused = off->addComponent<engine::ParticleSystem>();
        root->addComponent<FlexibleParticle>();
        // More than one frame, to catch repeated scaling: at 2400x1080 three rounds would give
        // 1.1111 cubed, about 1.37, instead of 1.1111.
        frames(3);
        EXPECT_NEAR(own->startSize, c.ratio, 1e-4);
        EXPECT_NEAR(sparks->startSize, 2 * c.ratio, 1e-4);
        EXPECT_FLOAT_EQ(unused->startSize, 1);
    }
}

TEST_F(AnimationAndEffectComponentsTest, LineRenderPathStretchesTheLineFromFollowToTarget) {
    auto follow = SceneObject::create("follow");
    auto target = SceneObject::create("target");
    follow->transform().setPosition({1, 0, 1});
    // On the ground the offset from follow is (3, 4), hence the 5. The height difference counts
    // for the direction but not for the length.
    target->transform().setPosition({4, 7, 5});  // 5 away on the ground
    auto path = SceneObject::create("path");
    auto line = path->addComponent<engine::LineRenderer>();
    auto shared = engine::Material::create("rope", nullptr);
    line->setSharedMaterial(shared);
    auto component = path->addComponent<LineRenderPath>();
    EXPECT_FALSE(line->useWorldSpace) << "the line is made local at creation";
    component->Follow = follow->transformPtr();
    component->Target = target->transformPtr();
    component->OffsetY = 2;
    component->LengthRatio = 0.5f;
    frames(1);
    // The line starts at follow raised by OffsetY, (1, 0 + 2, 1). From there the target lies at
    // (4, 7, 5) - (1, 2, 1) = (3, 5, 4), the direction checked next.
    EXPECT_EQ(path->transform().position(), glm::vec3(1, 2, 1));
    const glm::vec3 toward = glm::normalize(glm::vec3(3, 5, 4));
    EXPECT_NEAR(glm::dot(path->transform().forward(), toward), 1, 1e-4);
    // The end point is local: 5 along the object's own z axis, which already points at the target.
    EXPECT_EQ(line->position(1), glm::vec3(0, 0, 5));
    EXPECT_FLOAT_EQ(component->mTiling.x, 2.5f);
    // The tiling is length times LengthRatio, 5 * 0.5 = 2.5, and is written to the shared material
    // itself, so other users of that material would see it too.
    EXPECT_EQ(shared->textureScale("_MainTex"), glm::vec2(2.5f, 1));
    // Without a target the line stays as it was.
    engine::destroyImmediate(target);
    // Follow moves so that an update would show: a path still being driven would go to (9, 2, 9).
    follow->transform().setPosition({9, 0, 9});
    frames(1);
    EXPECT_EQ(path->transform().position(), glm::vec3(1, 2, 1));
}

TEST_F(AnimationAndEffectComponentsTest, UVMoveScrollsTheMainTextureOfItsOwnMaterial) {
    auto object = SceneObject::create("river");
    auto renderer = object->addComponent<engine::MeshRenderer>();
    auto shared = engine::Material::create("water", nullptr);
    // A y offset other than zero, so that scrolling x can be seen to preserve it.
    shared->setTextureOffset("_MainTex", {0, 0.25f});
    renderer->setSharedMaterial(shared);
    auto move = object->addComponent<UVMove>();
    move->IsXScroll = true;
    move->XScrollSpeed = 0.75f;
    // The component has its own copy of the material as soon as it is added, before a frame has
    // run.
    ASSERT_TRUE(move->mat);
    EXPECT_NE(move->mat, shared);
    struct Step {
        int frames;
        float x;
    };
    frames(1);  // start
    // At 0.75 per second 10 frames add 0.25. The steps add up to 10, 30, 40 and 70 frames, so x
    // reaches 0.25, 0.75, 1.0 and 1.75, of which the fractions 0.25, 0.75, 0 and 0.75 are
    // compared. The start frame before the loop adds nothing.
    for (const Step s : {Step{10, 0.25f}, Step{20, 0.75f}, Step{10, 0.0f}, Step{30, 0.75f}}) {
        frames(s.frames);
        const glm::vec2 offset = move->mat->textureOffset("_MainTex");
        EXPECT_NEAR(std::fmod(offset.x + 1, 1.0f), s.x, 1e-4);
        EXPECT_FLOAT_EQ(offset.y, 0.25f) << "the other axis keeps its offset";
    }
    EXPECT_EQ(shared->textureOffset("_MainTex"), glm::vec2(0, 0.25f)) << "the shared material is left alone";
    // Kept past the object's end to show who owns what: the component's copy is destroyed with it,
    // the shared material is not.
    auto instance = move->mat;
    engine::destroyImmediate(object);
    EXPECT_TRUE(instance->destroyed());
    EXPECT_FALSE(shared->destroyed());
}

TEST_F(AnimationAndEffectComponentsTest, PlaneTrackPutsTheModelOnTheFirstPlaneUnderTheScreenCentre) {
    engine::Screen::setResolution(800, 600, false);
    auto eye = SceneObject::create("eye");
    eye->setTag("MainCamera");
    eye->addComponent<engine::Camera>();
    eye->transform().setPosition({0, 10, 0});
    // Turned 90 degrees about x, the camera at height 10 looks straight down, so the ray through
    // the screen centre runs along the y axis and meets planes centred on x = z = 0 at their
    // centres.
    eye->transform().setEulerAngles({90, 0, 0});
    auto model = SceneObject::create("model");
    auto tracker = SceneObject::create("tracker")->addComponent<PlaneTrack>();
    tracker->ArModel = model;
    frames(1);
    EXPECT_EQ(tracker->ArModel, nullptr) << "starting forgets the model";
    // Assigned again because the first frame cleared it; set only before the start, the model
    // would never be placed.
    tracker->ArModel = model;
    const glm::quat tilted = glm::angleAxis(0.1f, glm::vec3(0, 0, 1));
    engine::ArPlaneTracking::addPlane({"floor", {0, -1, 0}, tilted, {6, 6}});
    // No frame runs between adding the plane and these checks, so the tracker reacts within
    // addPlane itself.
    ASSERT_TRUE(tracker->anchor);
    // The anchor is the first plane added. The model takes over that plane's rotation as well as
    // the height of the hit.
    EXPECT_EQ(tracker->anchor->identifier, "floor");
    EXPECT_NEAR(model->transform().position().y, -1, 1e-4);
    EXPECT_NEAR(glm::dot(model->transform().rotation(), tilted), 1, 1e-4);
    // A second plane is not tracked, but the refresh places the model on the nearest hit.
    engine::ArPlaneTracking::addPlane({"table", {0, 2, 0}, glm::quat(1, 0, 0, 0), {2, 2}});
    // From height 10 the table at 2 is hit after 8 units and the floor at -1 after 11, so the
    // model rises to 2 while the anchor remains the floor.
    EXPECT_EQ(tracker->anchor->identifier, "floor");
    EXPECT_NEAR(model->transform().position().y, 2, 1e-4);
    engine::ArPlaneTracking::removePlane("table");
    EXPECT_EQ(tracker->anchor->identifier, "floor");
    EXPECT_NEAR(model->transform().position().y, -1, 1e-4) << "back on the floor";
    // Removing the tracked plane itself clears the anchor, whereas removing the table only placed
    // the model anew.
    engine::ArPlaneTracking::removePlane("floor");
    EXPECT_FALSE(tracker->anchor);
    // Gone, it hears no more.
    engine::destroyImmediate(tracker->sceneObjectPtr());
    engine::ArPlaneTracking::addPlane({"late", {0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 2}});
    // A tracker still listening would have moved the model to the new plane at 0.
    EXPECT_NEAR(model->transform().position().y, -1, 1e-4);
}

}  // namespace
}  // namespace orn::scene
