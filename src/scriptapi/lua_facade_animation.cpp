// Lua glue: the legacy animation facade. Modes cross as their numbers (Engine.WrapMode,
// Engine.PlayMode, Engine.QueueMode, Engine.AnimationCullingType); states and the
// enumerator cross unchanged.

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_state.h"
#include "engine/scene/scene_object.h"
#include "lua/object.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

// Builds the AnimationEx class for scripts by chaining properties and methods on one
// FacadeBuilder, each bound to an Animation member or to a small lambda. C++ default arguments are
// lost when a member is bound, so the shorter and longer call forms stand as separate entries
// under one name. Shorter forms either fill in kFade and a weight of 1 or leave the rest to
// Animation's own defaults. Play and queue modes come in as plain ints and go through playModeOf
// or queueModeOf before they reach Animation. No state is kept here between calls.
void registerAnimationFacade(lua_State* L) {
    using engine::Animation;
    using engine::playModeOf;
    using engine::queueModeOf;
    using ClipPtr = std::shared_ptr<engine::AnimationClip>;
    using Name = const std::string&;
    // The fade length for the CrossFade, Blend and CrossFadeQueued forms in which the script gives
    // none. Their lambdas copy it with [=], because they run long after this function has
    // returned; the forms that take a fade capture nothing.
    constexpr float kFade = Animation::kFadeLength;
    // Overloaded members such as stop, rewind and play are wrapped in lambdas because a bare
    // member pointer would not say which overload is meant. Forms with the same argument count
    // differ by type alone: Play takes a mode number or a clip name, RemoveClip a clip id or a
    // clip name. A new form therefore needs a count or a type that its namesakes do not have.
    FacadeBuilder<Animation>(L, "AnimationEx", "BehaviourEx")
        .constructor({}, [] { return engine::SceneObject::create("Animation")->addComponent<Animation>(); })
        .property("clip", &Animation::clip, [](Animation& a, const ClipPtr& clip) { a.setClip(clip); })
        .property("playAutomatically", &Animation::playAutomatically, &Animation::setPlayAutomatically)
        .property("wrapMode", &Animation::wrapMode, &Animation::setWrapMode)
        .property("isPlaying", [](const Animation& a) { return a.isPlaying(); })
        .indexer("Item", {"name"}, [](const Animation& a, Name name) { return a.state(name); })
        .property("animatePhysics", &Animation::animatePhysics, &Animation::setAnimatePhysics)
        .property("cullingType", &Animation::cullingType, &Animation::setCullingType)
        .property("localBounds", &Animation::localBounds, &Animation::setLocalBounds)
        .method("Stop", [](Animation& a) { a.stop(); })
        .method("Stop", {"name"}, [](Animation& a, Name name) { a.stop(name); })
        .method("Rewind", [](Animation& a) { a.rewind(); })
        .method("Rewind", {"name"}, [](Animation& a, Name name) { a.rewind(name); })
        .method("Sample", &Animation::sample)
        .method("IsPlaying", {"name"}, [](const Animation& a, Name name) { return a.isPlaying(name); })
        .method("Play", [](Animation& a) { return a.play(); })
        .method("Play", {"mode"}, [](Animation& a, int mode) { return a.play(playModeOf(mode)); })
        .method("Play", {"animation"}, [](Animation& a, Name name) { return a.play(name); })
        .method("Play", {"animation", "mode"},
                [](Animation& a, Name name, int mode) { return a.play(name, playModeOf(mode)); })
        .method("CrossFade", {"animation"}, [=](Animation& a, Name name) { a.crossFade(name, kFade); })
        .method("CrossFade", {"animation", "fadeLength"},
                [](Animation& a, Name name, float fade) { a.crossFade(name, fade); })
        .method("CrossFade", {"animation", "fadeLength", "mode"},
                [](Animation& a, Name name, float fade, int mode) { a.crossFade(name, fade, playModeOf(mode)); })
        .method("Blend", {"animation"}, [=](Animation& a, Name name) { a.blend(name, 1.0f, kFade); })
        .method("Blend", {"animation", "targetWeight"},
                [=](Animation& a, Name name, float weight) { a.blend(name, weight, kFade); })
        .method("Blend", {"animation", "targetWeight", "fadeLength"},
                [](Animation& a, Name name, float weight, float fade) { a.blend(name, weight, fade); })
        .method("CrossFadeQueued", {"animation"},
                [=](Animation& a, Name name) { return a.crossFadeQueued(name, kFade); })
        .method("CrossFadeQueued", {"animation", "fadeLength"},
                [](Animation& a, Name name, float fade) { return a.crossFadeQueued(name, fade); })
        .method("CrossFadeQueued", {"animation", "fadeLength", "queue"},
                [](Animation& a, Name name, float fade, int queue) {
                    // Only the queue mode is converted; the play mode is left out of the call so
                    // that crossFadeQueued uses its own default.
                    return a.crossFadeQueued(name, fade, queueModeOf(queue));
                })
        .method("CrossFadeQueued", {"animation", "fadeLength", "queue", "mode"},
                [](Animation& a, Name name, float fade, int queue, int mode) {
                    // Queue comes before mode, and both are plain ints, so no type check notices a
                    // swap: 0, 2 is read as queue 0 and mode 2. Both conversions finish before
                    // crossFadeQueued starts, so if one of them throws, nothing has been queued.
                    return a.crossFadeQueued(name, fade, queueModeOf(queue), playModeOf(mode));
                })
        .method("PlayQueued", {"animation"}, [](Animation& a, Name name) { return a.playQueued(name); })
        .method("PlayQueued", {"animation", "queue"},
                [](Animation& a, Name name, int queue) { return a.playQueued(name, queueModeOf(queue)); })
        .method("PlayQueued", {"animation", "queue", "mode"},
                [](Animation& a, Name name, int queue, int mode) {
                    // Same order as in CrossFadeQueued, queue and then mode, but no PlayQueued
                    // form takes a fade length.
                    return a.playQueued(name, queueModeOf(queue), playModeOf(mode));
                })
        .method("AddClip", {"clip", "newName"},
                [](Animation& a, const ClipPtr& clip, Name name) { a.addClip(clip, name); })
        .method("AddClip", {"clip", "newName", "firstFrame", "lastFrame"},
                [](Animation& a, const ClipPtr& clip, Name name, int first, int last) {
                    // Two ints in a row again: first frame, then last. The loop frame flag is not
                    // passed, so addClip decides it by its own default.
                    a.addClip(clip, name, first, last);
                })
        .method("AddClip", {"clip", "newName", "firstFrame", "lastFrame", "addLoopFrame"},
                [](Animation& a, const ClipPtr& clip, Name name, int first, int last, bool loopFrame) {
                    // The full form, the only one in which the script itself chooses the loop
                    // frame.
                    a.addClip(clip, name, first, last, loopFrame);
                })
        .method("RemoveClip", {"clip"}, [](Animation& a, const ClipPtr& clip) { a.removeClip(clip); })
        .method("RemoveClip", {"clipName"}, [](Animation& a, Name name) { a.removeClip(name); })
        .method("GetClipCount", &Animation::clipCount)
        .method("SyncLayer", {"layer"}, &Animation::syncLayer)
        .method("GetEnumerator", &Animation::getEnumerator)
        .method("GetClip", {"name"}, [](const Animation& a, Name name) { return a.getClip(name); });
}

}  // namespace orn::scriptapi::glue
