// Lua glue of the scene components; no logic here.

#include "scene/lua_scene.h"

#include <optional>

#include "engine/scene/component_types.h"
#include "lua/class_builder.h"
#include "lua/vector_stack.h"
#include "scene/collier_trigger.h"
#include "scene/flexible_particle.h"
#include "scene/line_render_path.h"
#include "scene/orn_animation.h"
#include "scene/orn_destroy_self.h"
#include "scene/orn_frozen.h"
#include "scene/orn_trigger_animation.h"
#include "scene/orn_trigger_script.h"
#include "scene/plane_track.h"
#include "scene/scene_object_pool.h"
#include "scene/scene_trigger.h"
#include "scene/uv_move.h"
#include "script/value_stack.h"

namespace orn::scene {

namespace {

template <class T>
void addType(const char* name) {
    engine::ComponentTypes::add(name, [] { return std::make_shared<T>(); });
}

// A delegate as the scripts hand one over, or a callable wrapped in a new one; nil clears.
std::shared_ptr<OrnDelegate> delegateFrom(const Value& value) {
    if (value.isNil()) return nullptr;
    if (auto held = std::dynamic_pointer_cast<OrnDelegate>(value.object())) return held;
    return std::make_shared<OrnDelegate>(Values{value});
}

Values valuesOf(const std::vector<Value>& list) { return Values(list.begin(), list.end()); }

// The animation components and the effect, line and AR components on the engine's pieces.
void registerAnimationAndEffectComponents(lua_State* L) {
    using engine::playModeOf;
    using engine::queueModeOf;
    static constexpr float kFade = engine::Animation::kFadeLength;
    addType<OrnTriggerAnimation>("OrnTriggerAnimation");
    addType<FlexibleParticle>("FlexibleParticle");
    addType<LineRenderPath>("LineRenderPath");
    addType<UVMove>("UVMove");
    addType<PlaneTrack>("PlaneTrack");

    lua::ClassBuilder<OrnAnimation>(L, "OrnFramework", "OrnAnimation")
        .base<HostObject>()
        // Over a legacy animation component or an animator; nil logs the legacy form's error.
        .factory([](std::shared_ptr<engine::Behaviour> component) {
            if (auto animator = std::dynamic_pointer_cast<engine::Animator>(component))
                return std::make_shared<OrnAnimation>(std::move(animator));
            return std::make_shared<OrnAnimation>(std::dynamic_pointer_cast<engine::Animation>(component));
        })
        .staticMethod("FromAnimator",
                      [](std::shared_ptr<engine::Animator> a) { return std::make_shared<OrnAnimation>(std::move(a)); })
        .method("playAnimation", &OrnAnimation::playAnimation)
        .method("playAnimationQueued",
                [](OrnAnimation& o, const std::string& name, std::optional<int> queue, std::optional<int> mode) {
                    return o.playAnimationQueued(name, queueModeOf(queue.value_or(0)), playModeOf(mode.value_or(0)));
                })
        .method("animationExist", &OrnAnimation::animationExist)
        .method("setSpeed",
                [](OrnAnimation& o, float speed, std::optional<std::string> name) {
                    if (name)
                        o.setSpeed(speed, *name);
                    else
                        o.setSpeed(speed);
                })
        .method("crossFade",
                [](OrnAnimation& o, const std::string& name, std::optional<float> fade, std::optional<int> mode) {
                    o.crossFade(name, fade.value_or(kFade), playModeOf(mode.value_or(0)));
                })
        .method("crossFadeQueued",
                [](OrnAnimation& o, const std::string& name, std::optional<float> fade, std::optional<int> queue,
                   std::optional<int> mode) {
                    return o.crossFadeQueued(name, fade.value_or(kFade), queueModeOf(queue.value_or(0)),
                                             playModeOf(mode.value_or(0)));
                })
        .method("getAniLength", &OrnAnimation::getAniLength)
        .method("getAniLoop", &OrnAnimation::getAniLoop)
        .method("isPlaying", &OrnAnimation::isPlaying)
        .method("getAnimationState", &OrnAnimation::getAnimationState)
        .method("getBone",
                [](const OrnAnimation& o, std::optional<std::string> path) { return o.getBone(path.value_or("")); })
        .method("setLayerAndWeight",
                [](OrnAnimation& o, const std::string& name, int layer, int weight, int blend) {
                    o.setLayerAndWeight(name, layer, weight, engine::blendModeOf(blend));
                })
        .method("resetLayer", &OrnAnimation::resetLayer)
        .method("stopLayerLoopAnim", &OrnAnimation::stopLayerLoopAnim)
        .property("mAnimation", &OrnAnimation::mAnimation)
        .property("mAnimator", &OrnAnimation::mAnimator);
    lua::ClassBuilder<OrnTriggerAnimation>(L, "OrnFramework", "OrnTriggerAnimation")
        .base<engine::Behaviour>()
        .method("play", &OrnTriggerAnimation::play)
        .method("reset", &OrnTriggerAnimation::reset)
        .field("mRefreshTime", &OrnTriggerAnimation::mRefreshTime)
        .field("animator", &OrnTriggerAnimation::animator)
        .field("ani", &OrnTriggerAnimation::ani)
        .field("srcAniName", &OrnTriggerAnimation::srcAniName)
        .field("destAniName", &OrnTriggerAnimation::destAniName)
        .property("mPlayed", [](const OrnTriggerAnimation& t) { return t.mPlayed; });
    lua::ClassBuilder<FlexibleParticle>(L, "", "FlexibleParticle").base<engine::Behaviour>();
    lua::ClassBuilder<LineRenderPath>(L, "", "LineRenderPath")
        .base<engine::Behaviour>()
        .field("Target", &LineRenderPath::Target)
        .field("Follow", &LineRenderPath::Follow)
        .field("OffsetY", &LineRenderPath::OffsetY)
        .field("LengthRatio", &LineRenderPath::LengthRatio)
        .property("mLine", [](const LineRenderPath& p) { return p.mLine; })
        .property("mTiling", [](const LineRenderPath& p) { return p.mTiling; });
    lua::ClassBuilder<UVMove>(L, "", "UVMove")
        .base<engine::Behaviour>()
        .field("IsXScroll", &UVMove::IsXScroll)
        .field("IsYScroll", &UVMove::IsYScroll)
        .field("XScrollSpeed", &UVMove::XScrollSpeed)
        .field("YScrollSpeed", &UVMove::YScrollSpeed)
        .property("mesh", [](const UVMove& u) { return u.mesh; })
        .property("mat", [](const UVMove& u) { return u.mat; });
    lua::ClassBuilder<PlaneTrack>(L, "", "PlaneTrack")
        .base<engine::Behaviour>()
        .field("ArModel", &PlaneTrack::ArModel)
        // The identifier of the tracked plane anchor, nil when there is none.
        .property("anchor",
                  [](const PlaneTrack& p) { return p.anchor ? std::optional(p.anchor->identifier) : std::nullopt; });
}

}  // namespace

void registerSceneClasses(lua_State* L) {
    addType<OrnTriggerScript>("OrnTriggerScript");
    addType<OrnDestroySelf>("OrnDestroySelf");
    addType<OrnFrozen>("OrnFrozen");
    addType<CollierTrigger>("CollierTrigger");
    addType<SceneTrigger>("SceneTrigger");

    lua::ClassBuilder<OrnTriggerScript>(L, "OrnFramework", "OrnTriggerScript")
        .base<engine::Behaviour>()
        .field("script", &OrnTriggerScript::script);
    lua::ClassBuilder<OrnFrozen>(L, "OrnFramework", "OrnFrozen")
        .base<engine::Behaviour>()
        .field("stopTime", &OrnFrozen::stopTime);
    lua::ClassBuilder<OrnDestroySelf>(L, "OrnFramework", "OrnDestroySelf")
        .base<engine::Behaviour>()
        .method("action", [](OrnDestroySelf& d, std::optional<float> time) { d.action(time); })
        .method("pause", &OrnDestroySelf::pause)
        .method("resume", &OrnDestroySelf::resume)
        .field("mDestroyTimer", &OrnDestroySelf::mDestroyTimer)
        .field("isLimit", &OrnDestroySelf::isLimit)
        .property(
            "mDestroyCall", [](const OrnDestroySelf& d) { return d.mDestroyCall; },
            [](OrnDestroySelf& d, Value v) { d.mDestroyCall = delegateFrom(v); });
    lua::ClassBuilder<CollierTrigger>(L, "", "CollierTrigger")
        .base<engine::Behaviour>()
        .method("AddEnterCallback", [](CollierTrigger& t, Value f) { t.AddEnterCallback(f); })
        .method("RemoveEnterCallback", [](CollierTrigger& t, Value f) { t.RemoveEnterCallback(f); })
        .field("layer", &CollierTrigger::layer)
        .field("maxLength", &CollierTrigger::maxLength);
    lua::ClassBuilder<SceneTrigger>(L, "", "SceneTrigger")
        .base<engine::Behaviour>()
        .method("AddCallback", [](SceneTrigger& t, Value f) { t.AddCallback(f); })
        .method("RemoveCallback", [](SceneTrigger& t, Value f) { t.RemoveCallback(f); })
        .property("callbacks",
                  [](const SceneTrigger& t) {
                      return t.callbacks ? std::optional(valuesOf(t.callbacks->callables())) : std::nullopt;
                  })
        .field("layer", &SceneTrigger::layer);
    lua::ClassBuilder<SceneObjectPool>(L, "", "SceneObjectPool")
        .base<HostObject>()
        .factory(
            [](std::shared_ptr<engine::SceneObject> templateObject, std::shared_ptr<engine::Transform> cacheParent) {
                return std::make_shared<SceneObjectPool>(std::move(templateObject), std::move(cacheParent));
            })
        .method("PreInstantiate", &SceneObjectPool::PreInstantiate)
        .method("GetGo", [](SceneObjectPool& p, std::shared_ptr<engine::Transform> parent) { return p.GetGo(parent); })
        .method("PutGo", &SceneObjectPool::PutGo)
        .method("ResetUseList",
                [](SceneObjectPool& p, std::optional<bool> reset) { p.ResetUseList(reset.value_or(false)); })
        .method("ResetListData", &SceneObjectPool::ResetListData)
        .method("Destroy", [](SceneObjectPool& p, std::optional<bool> used) { p.Destroy(used.value_or(false)); })
        .property("_template", [](const SceneObjectPool& p) { return p._template; })
        .property("_cacheParent", [](const SceneObjectPool& p) { return p._cacheParent; })
        .property("cachedCount", [](const SceneObjectPool& p) { return static_cast<int>(p._cacheList.size()); })
        .property("usedCount", [](const SceneObjectPool& p) { return static_cast<int>(p._useList.size()); });
    registerAnimationAndEffectComponents(L);
}

}  // namespace orn::scene
