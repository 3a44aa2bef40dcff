// Lua glue of the engine's animation classes; no logic here.

#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/lua_engine.h"
#include "lua/class_builder.h"

namespace orn::engine::glue {

// Object, HostObject and Behaviour come from the scene classes, so this runs after them. Within
// the group, RuntimeAnimatorController precedes AnimatorOverrideController, which names it as its
// base.
void registerAnimation(lua_State* L) {
    using Clips = std::vector<std::shared_ptr<AnimationClip>>;
    // A clip made without a length starts at 0; the length property can set it later.
    lua::ClassBuilder<AnimationClip>(L, "Engine", "AnimationClip")
        .base<Object>()
        .factory([](std::string name, std::optional<float> length) {
            return AnimationClip::create(std::move(name), length.value_or(0.0f));
        })
        .property("length", &AnimationClip::length, &AnimationClip::setLength);
    // Derives from HostObject, not Object, so it has no instance ID and no Destroy. Only speed can
    // be assigned.
    lua::ClassBuilder<AnimationState>(L, "Engine", "AnimationState")
        .base<HostObject>()
        .property("name", &AnimationState::name)
        .property("clip", &AnimationState::clip)
        .property("length", &AnimationState::length)
        .property("speed", &AnimationState::speed, &AnimationState::setSpeed);
    // AddClip takes the clip and a name as separate arguments; RemoveClip and GetState then take a
    // name, not a clip.
    lua::ClassBuilder<Animation>(L, "Engine", "Animation")
        .base<Behaviour>()
        .method("AddClip",
                [](Animation& a, std::shared_ptr<AnimationClip> c, const std::string& n) { a.addClip(c, n); })
        .method("RemoveClip", [](Animation& a, const std::string& n) { a.removeClip(n); })
        .method("GetState", [](const Animation& a, const std::string& n) { return a.state(n); })
        .method("GetClipCount", &Animation::clipCount)
        .property("states", &Animation::states)
        .property("clip", &Animation::clip, &Animation::setClip);
    // Name and clip list are taken by value and moved on, which saves a second copy of the list.
    // animationClips has no setter, so a script supplies the clips at creation.
    lua::ClassBuilder<RuntimeAnimatorController>(L, "Engine", "RuntimeAnimatorController")
        .base<Object>()
        .factory([](std::string name, Clips clips) {
            return RuntimeAnimatorController::create(std::move(name), std::move(clips));
        })
        .property("animationClips", &RuntimeAnimatorController::animationClips);
    // Get and Set address a clip by name. The controller given to create can be read back here but
    // not replaced.
    lua::ClassBuilder<AnimatorOverrideController>(L, "Engine", "AnimatorOverrideController")
        .base<RuntimeAnimatorController>()
        .factory(&AnimatorOverrideController::create)
        .property("runtimeAnimatorController", &AnimatorOverrideController::runtimeAnimatorController)
        .method("Get", [](const AnimatorOverrideController& c, const std::string& n) { return c.clip(n); })
        .method("Set", [](AnimatorOverrideController& c, const std::string& n, std::shared_ptr<AnimationClip> clip) {
            return c.setClip(n, std::move(clip));
        });
    // Unlike on an override controller, runtimeAnimatorController can be assigned here.
    lua::ClassBuilder<Animator>(L, "Engine", "Animator")
        .base<Behaviour>()
        .property("runtimeAnimatorController", &Animator::runtimeAnimatorController,
                  &Animator::setRuntimeAnimatorController)
        .property("speed", &Animator::speed, &Animator::setSpeed);
}

}  // namespace orn::engine::glue
