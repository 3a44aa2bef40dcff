// Lua glue of the engine's animation classes; no logic here.

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/lua_engine.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"

namespace orn::engine::glue {

namespace {

// The form for one state with a name, the form for every state without.
template <void (Animation::*Every)(), void (Animation::*One)(std::string_view)>
void everyOrNamed(Animation& a, std::optional<std::string> name) {
    if (name)
        (a.*One)(*name);
    else
        (a.*Every)();
}

}  // namespace

void registerAnimation(lua_State* L) {
    using Clips = std::vector<std::shared_ptr<AnimationClip>>;
    lua::ClassBuilder<AnimationClip>(L, "Engine", "AnimationClip")
        .base<Object>()
        .factory([](std::string name, std::optional<float> length) {
            return AnimationClip::create(std::move(name), length.value_or(0.0f));
        })
        .property("length", &AnimationClip::length, &AnimationClip::setLength)
        .property("frameRate", &AnimationClip::frameRate, &AnimationClip::setFrameRate);
    lua::ClassBuilder<AnimationState>(L, "Engine", "AnimationState")
        .base<HostObject>()
        .property("name", &AnimationState::name)
        .property("clip", &AnimationState::clip)
        .property("length", &AnimationState::length)
        .property("speed", &AnimationState::speed, &AnimationState::setSpeed)
        .property("time", &AnimationState::time, &AnimationState::setTime)
        .property("normalizedTime", &AnimationState::normalizedTime, &AnimationState::setNormalizedTime)
        .property("weight", &AnimationState::weight, &AnimationState::setWeight)
        .property("enabled", &AnimationState::enabled, &AnimationState::setEnabled)
        .property("wrapMode", &AnimationState::wrapMode, &AnimationState::setWrapMode)
        .property("layer", &AnimationState::layer, &AnimationState::setLayer)
        .property("blendMode", &AnimationState::blendMode, &AnimationState::setBlendMode)
        .property("appliedWeight", &AnimationState::appliedWeight)
        .property("appliedTime", &AnimationState::appliedTime);
    lua::ClassBuilder<Animation>(L, "Engine", "Animation")
        .base<Behaviour>()
        .method("AddClip",
                [](Animation& a, std::shared_ptr<AnimationClip> c, const std::string& n, std::optional<int> first,
                   std::optional<int> last, std::optional<bool> loopFrame) {
                    if (first || last)
                        a.addClip(c, n, first.value_or(0), last.value_or(0), loopFrame.value_or(false));
                    else
                        a.addClip(c, n);
                })
        .method("RemoveClip", [](Animation& a, const std::string& n) { a.removeClip(n); })
        .method("GetState", [](const Animation& a, const std::string& n) { return a.state(n); })
        .method("GetClip", [](const Animation& a, const std::string& n) { return a.getClip(n); })
        .method("GetClipCount", &Animation::clipCount)
        .method("GetEnumerator", &Animation::getEnumerator)
        .method("Play",
                [](Animation& a, std::optional<std::string> name, std::optional<int> mode) {
                    PlayMode m = playModeOf(mode.value_or(0));
                    return name ? a.play(*name, m) : a.play(m);
                })
        .method("CrossFade",
                [](Animation& a, const std::string& name, std::optional<float> fade, std::optional<int> mode) {
                    a.crossFade(name, fade.value_or(Animation::kFadeLength), playModeOf(mode.value_or(0)));
                })
        .method("Blend",
                [](Animation& a, const std::string& name, std::optional<float> weight, std::optional<float> fade) {
                    a.blend(name, weight.value_or(1.0f), fade.value_or(Animation::kFadeLength));
                })
        .method("PlayQueued",
                [](Animation& a, const std::string& name, std::optional<int> queue, std::optional<int> mode) {
                    return a.playQueued(name, queueModeOf(queue.value_or(0)), playModeOf(mode.value_or(0)));
                })
        .method("CrossFadeQueued",
                [](Animation& a, const std::string& name, std::optional<float> fade, std::optional<int> queue,
                   std::optional<int> mode) {
                    return a.crossFadeQueued(name, fade.value_or(Animation::kFadeLength),
                                             queueModeOf(queue.value_or(0)), playModeOf(mode.value_or(0)));
                })
        .method("Stop", everyOrNamed<&Animation::stop, &Animation::stop>)
        .method("Rewind", everyOrNamed<&Animation::rewind, &Animation::rewind>)
        .method("Sample", &Animation::sample)
        .method("SyncLayer", &Animation::syncLayer)
        .method("IsPlaying", [](const Animation& a, const std::string& name) { return a.isPlaying(name); })
        .property("isPlaying", [](const Animation& a) { return a.isPlaying(); })
        .property("states", &Animation::states)
        .property("clip", &Animation::clip, &Animation::setClip)
        .property("playAutomatically", &Animation::playAutomatically, &Animation::setPlayAutomatically)
        .property("wrapMode", &Animation::wrapMode, &Animation::setWrapMode)
        .property("animatePhysics", &Animation::animatePhysics, &Animation::setAnimatePhysics)
        .property("cullingType", &Animation::cullingType, &Animation::setCullingType);
    lua::enumeration(L, "Engine", "WrapMode",
                     {{"Default", 0}, {"Once", 1}, {"Clamp", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}});
    lua::enumeration(L, "Engine", "PlayMode", {{"StopSameLayer", 0}, {"StopAll", 4}});
    lua::enumeration(L, "Engine", "QueueMode", {{"CompleteOthers", 0}, {"PlayNow", 2}});
    lua::enumeration(L, "Engine", "AnimationBlendMode", {{"Blend", 0}, {"Additive", 1}});
    lua::enumeration(
        L, "Engine", "AnimationCullingType",
        {{"AlwaysAnimate", 0}, {"BasedOnRenderers", 1}, {"BasedOnClipBounds", 2}, {"BasedOnUserBounds", 3}});
    lua::ClassBuilder<RuntimeAnimatorController>(L, "Engine", "RuntimeAnimatorController")
        .base<Object>()
        .factory([](std::string name, Clips clips) {
            return RuntimeAnimatorController::create(std::move(name), std::move(clips));
        })
        .property("animationClips", &RuntimeAnimatorController::animationClips);
    lua::ClassBuilder<AnimatorOverrideController>(L, "Engine", "AnimatorOverrideController")
        .base<RuntimeAnimatorController>()
        .factory(&AnimatorOverrideController::create)
        .property("runtimeAnimatorController", &AnimatorOverrideController::runtimeAnimatorController)
        .method("Get", [](const AnimatorOverrideController& c, const std::string& n) { return c.clip(n); })
        .method("Set", [](AnimatorOverrideController& c, const std::string& n, std::shared_ptr<AnimationClip> clip) {
            return c.setClip(n, std::move(clip));
        });
    lua::ClassBuilder<Animator>(L, "Engine", "Animator")
        .base<Behaviour>()
        .property("runtimeAnimatorController", &Animator::runtimeAnimatorController,
                  &Animator::setRuntimeAnimatorController)
        .property("speed", &Animator::speed, &Animator::setSpeed);
}

}  // namespace orn::engine::glue
