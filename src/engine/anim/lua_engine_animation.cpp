// Lua glue of the engine's animation classes; no logic here.

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/lua_animator_state_info_stack.h"
#include "engine/lua_engine.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"

namespace orn::engine::glue {

namespace {

// The form for one state with a name, the form for every state without.
template <void (Animation::*Every)(), void (Animation::*One)(std::string_view)>
void everyOrNamed(Animation& a, std::optional<std::string> name) {
    // The two template parameters differ in signature, so naming &Animation::stop for both still
    // picks the no-argument overload for Every and the string_view one for One.
    if (name)
        (a.*One)(*name);
    else
        (a.*Every)();
}

// The animator has one layer; asking for another is a script's mistake.
void checkLayer(std::optional<int> layer) {
    // An omitted layer counts as 0, so Play("Run") and Play("Run", 0) pass, while 1 or -1 throws.
    // The Animator bindings call this before they touch the animator, so a refused call changes
    // nothing.
    if (layer.value_or(0) != 0) throw std::invalid_argument("Animator: only layer 0 exists");
}

}  // namespace

// Optional arguments get their defaults here, through value_or, so the defaults a script sees are
// set in these lambdas and not in the classes. Lambdas also choose between overloads, such as the
// two forms of isPlaying. Enumerations reach scripts as plain numbers and come back as int, to be
// converted by helpers such as playModeOf; the values listed here must therefore agree with the
// C++ enums.
void registerAnimation(lua_State* L) {
    using Clips = std::vector<std::shared_ptr<AnimationClip>>;
    // A clip made without a length starts at 0; the length property can set it afterwards.
    lua::ClassBuilder<AnimationClip>(L, "Engine", "AnimationClip")
        .base<Object>()
        .factory([](std::string name, std::optional<float> length) {
            return AnimationClip::create(std::move(name), length.value_or(0.0f));
        })
        .property("length", &AnimationClip::length, &AnimationClip::setLength)
        .property("frameRate", &AnimationClip::frameRate, &AnimationClip::setFrameRate)
        .property("isLooping", &AnimationClip::isLooping, &AnimationClip::setLooping);
    // There is no factory, so scripts get their states from an Animation, for example through
    // GetState. The name, clip, length and the two applied values are registered with a getter
    // alone.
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
                    // Either bound is enough to choose the ranged form, and the other then counts
                    // as 0: last = 30 alone asks for 0 to 30. With neither bound the whole clip is
                    // added and loopFrame is ignored.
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
                    // An omitted mode is 0, the StopSameLayer of the enumeration below. It is
                    // converted before the name is looked at, so both forms of play receive it.
                    PlayMode m = playModeOf(mode.value_or(0));
                    return name ? a.play(*name, m) : a.play(m);
                })
        .method("CrossFade",
                [](Animation& a, const std::string& name, std::optional<float> fade, std::optional<int> mode) {
                    // CrossFade, Blend and CrossFadeQueued all fall back on
                    // Animation::kFadeLength, so changing that constant changes the default fade
                    // of all three.
                    a.crossFade(name, fade.value_or(Animation::kFadeLength), playModeOf(mode.value_or(0)));
                })
        .method("Blend",
                [](Animation& a, const std::string& name, std::optional<float> weight, std::optional<float> fade) {
                    // An omitted weight is 1, not 0, so Blend(name) raises the state instead of
                    // fading it out.
                    a.blend(name, weight.value_or(1.0f), fade.value_or(Animation::kFadeLength));
                })
        .method("PlayQueued",
                [](Animation& a, const std::string& name, std::optional<int> queue, std::optional<int> mode) {
                    // Both numbers default to 0, which means CompleteOthers for the queue and
                    // StopSameLayer for the mode.
                    return a.playQueued(name, queueModeOf(queue.value_or(0)), playModeOf(mode.value_or(0)));
                })
        .method("CrossFadeQueued",
                [](Animation& a, const std::string& name, std::optional<float> fade, std::optional<int> queue,
                   std::optional<int> mode) {
                    // Arguments are positional: the fade comes before the queue and the mode,
                    // unlike in PlayQueued, where the queue follows the name directly.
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
    // Once and Clamp share the value 1, so a wrapMode read back as 1 cannot tell which name the
    // script used. The values are not consecutive, so scripts should use the names instead of
    // counting.
    lua::enumeration(L, "Engine", "WrapMode",
                     {{"Default", 0}, {"Once", 1}, {"Clamp", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}});
    // StopAll is 4, not 1; Play, CrossFade and the queued forms pass this number through
    // playModeOf.
    lua::enumeration(L, "Engine", "PlayMode", {{"StopSameLayer", 0}, {"StopAll", 4}});
    // PlayNow is 2, and CompleteOthers is what an omitted queue argument means.
    lua::enumeration(L, "Engine", "QueueMode", {{"CompleteOthers", 0}, {"PlayNow", 2}});
    lua::enumeration(L, "Engine", "AnimationBlendMode", {{"Blend", 0}, {"Additive", 1}});
    lua::enumeration(
        L, "Engine", "AnimationCullingType",
        {{"AlwaysAnimate", 0}, {"BasedOnRenderers", 1}, {"BasedOnClipBounds", 2}, {"BasedOnUserBounds", 3}});
    // A script builds the graph through editGraph in steps: parameters and transitions in either
    // order, then conditions, which need the index that AddTransition returned.
    lua::ClassBuilder<RuntimeAnimatorController>(L, "Engine", "RuntimeAnimatorController")
        .base<Object>()
        .factory([](std::string name, Clips clips) {
            return RuntimeAnimatorController::create(std::move(name), std::move(clips));
        })
        .property("animationClips", &RuntimeAnimatorController::animationClips)
        .property(
            "defaultState", [](const RuntimeAnimatorController& c) { return c.defaultStateName(); },
            [](RuntimeAnimatorController& c, std::string name) { c.editGraph().defaultState = std::move(name); })
        .method("AddParameter",
                [](RuntimeAnimatorController& c, std::string name, int type, std::optional<float> value) {
                    // The default is held as a float whatever the type: for a Bool or Trigger, 1
                    // means set and an omitted value, 0, means unset. The entry is appended
                    // without a check for an earlier parameter of the same name.
                    c.editGraph().parameters.push_back(
                        {std::move(name), animatorParameterTypeOf(type), value.value_or(0.0f)});
                })
        // Answers the transition's index, for AddCondition; from "" is any state.
        .method("AddTransition",
                [](RuntimeAnimatorController& c, std::string from, std::string to, std::optional<float> duration,
                   std::optional<float> exitTime) {
                    auto& transitions = c.editGraph().transitions;
                    // Passing an exit time is what switches hasExitTime on. With duration omitted
                    // and exitTime 0.9 the entry holds 0.25, true and 0.9; with both omitted it
                    // holds 0.25, false and 1.0, and that 1.0 is not waited for. The initialiser
                    // follows the field order of AnimatorTransition, so reordering its fields
                    // means reordering these values.
                    transitions.push_back({std::move(from),
                                           std::move(to),
                                           duration.value_or(0.25f),
                                           exitTime.has_value(),
                                           exitTime.value_or(1.0f),
                                           {}});
                    // The size is read after the push, so the first transition answers 0 and the
                    // second 1. These bindings only append to the list, which keeps earlier
                    // indices pointing at the same transitions.
                    return static_cast<int>(transitions.size()) - 1;
                })
        .method("AddCondition", [](RuntimeAnimatorController& c, int transition, std::string parameter, int mode,
                                   std::optional<float> threshold) {
            auto& transitions = c.editGraph().transitions;
            // The size is cast to int so that a negative index is compared as negative. With two
            // transitions, 0 and 1 pass while -1 and 2 throw.
            if (transition < 0 || transition >= static_cast<int>(transitions.size()))
                throw std::out_of_range("AddCondition: no transition " + std::to_string(transition));
            // Conditions add up: a second call for the same transition narrows it, since all its
            // conditions must hold. An omitted threshold is 0.
            transitions[static_cast<std::size_t>(transition)].conditions.push_back(
                {std::move(parameter), animatorConditionModeOf(mode), threshold.value_or(0.0f)});
        });
    // The wrapped controller is exposed with a getter alone, so scripts cannot swap it through
    // this property; Set changes single clips by name.
    lua::ClassBuilder<AnimatorOverrideController>(L, "Engine", "AnimatorOverrideController")
        .base<RuntimeAnimatorController>()
        .factory(&AnimatorOverrideController::create)
        .property("runtimeAnimatorController", &AnimatorOverrideController::runtimeAnimatorController)
        .method("Get", [](const AnimatorOverrideController& c, const std::string& n) { return c.clip(n); })
        .method("Set", [](AnimatorOverrideController& c, const std::string& n, std::shared_ptr<AnimationClip> clip) {
            return c.setClip(n, std::move(clip));
        });
    // Every method that takes a layer checks it and then drops it, as the Animator's own methods
    // have no layer argument. In Play the layer stands before the time, while in the cross-fades
    // it comes last.
    lua::ClassBuilder<Animator>(L, "Engine", "Animator")
        .base<Behaviour>()
        .property("runtimeAnimatorController", &Animator::runtimeAnimatorController,
                  &Animator::setRuntimeAnimatorController)
        .property("speed", &Animator::speed, &Animator::setSpeed)
        .method("Play",
                [](Animator& a, const std::string& state, std::optional<int> layer, std::optional<float> time) {
                    checkLayer(layer);
                    // An omitted time is passed as -1, which keeps it distinct from an explicit 0.
                    return a.play(state, time.value_or(-1.0f));
                })
        .method("CrossFade",
                [](Animator& a, const std::string& state, float duration, std::optional<int> layer) {
                    checkLayer(layer);
                    return a.crossFade(state, duration);
                })
        .method("CrossFadeInFixedTime",
                [](Animator& a, const std::string& state, float seconds, std::optional<int> layer) {
                    checkLayer(layer);
                    // The fade length is required here, as in CrossFade, but is given in seconds
                    // and goes to a method of its own.
                    return a.crossFadeInFixedTime(state, seconds);
                })
        .method("GetCurrentAnimatorStateInfo",
                [](const Animator& a, std::optional<int> layer) {
                    checkLayer(layer);
                    // The info reaches Lua as a table filled field by field, so it is a snapshot:
                    // a script must call again to see a later normalizedTime.
                    return a.currentStateInfo();
                })
        .method("GetNextAnimatorStateInfo",
                [](const Animator& a, std::optional<int> layer) {
                    checkLayer(layer);
                    return a.nextStateInfo();
                })
        .method("IsInTransition",
                [](const Animator& a, std::optional<int> layer) {
                    checkLayer(layer);
                    return a.isInTransition();
                })
        .method("GetStateWeight", [](const Animator& a, const std::string& state) { return a.stateWeight(state); })
        .method("Update", &Animator::advance)
        .method("SetFloat", [](Animator& a, const std::string& n, float v) { a.setFloat(n, v); })
        .method("SetInteger", [](Animator& a, const std::string& n, int v) { a.setInteger(n, v); })
        .method("SetBool", [](Animator& a, const std::string& n, bool v) { a.setBool(n, v); })
        .method("SetTrigger", [](Animator& a, const std::string& n) { a.setTrigger(n); })
        .method("ResetTrigger", [](Animator& a, const std::string& n) { a.resetTrigger(n); })
        .method("GetFloat", [](const Animator& a, const std::string& n) { return a.getFloat(n); })
        .method("GetInteger", [](const Animator& a, const std::string& n) { return a.getInteger(n); })
        .method("GetBool", [](const Animator& a, const std::string& n) { return a.getBool(n); });
    // These numbers repeat AnimatorParameterType, and AddParameter takes them as a plain int, so a
    // new type must be added in both places.
    lua::enumeration(L, "Engine", "AnimatorControllerParameterType",
                     {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}});
    // The same holds for AnimatorConditionMode and AddCondition; note that 0 and 5 name no mode.
    lua::enumeration(L, "Engine", "AnimatorConditionMode",
                     {{"If", 1}, {"IfNot", 2}, {"Greater", 3}, {"Less", 4}, {"Equals", 6}, {"NotEqual", 7}});
}

}  // namespace orn::engine::glue
