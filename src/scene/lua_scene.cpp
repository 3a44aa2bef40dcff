// Lua glue of the scene components; no logic here.

#include "scene/lua_scene.h"

#include <optional>

#include "lua/class_builder.h"
#include "scene/collier_trigger.h"
#include "scene/orn_destroy_self.h"
#include "scene/orn_frozen.h"
#include "scene/orn_trigger_script.h"
#include "scene/scene_components.h"
#include "scene/scene_object_pool.h"
#include "scene/scene_trigger.h"
#include "script/value_stack.h"

namespace orn::scene {

namespace {

// A delegate as the scripts hand one over, or a callable wrapped in a new one; nil clears.
std::shared_ptr<OrnDelegate> delegateFrom(const Value& value) {
    if (value.isNil()) return nullptr;
    if (auto held = std::dynamic_pointer_cast<OrnDelegate>(value.object())) return held;
    return std::make_shared<OrnDelegate>(Values{value});
}

Values valuesOf(const std::vector<Value>& list) { return Values(list.begin(), list.end()); }

}  // namespace

void registerSceneClasses(lua_State* L) {
    registerSceneComponents();

    lua::ClassBuilder<OrnTriggerScript>(L, "OrnFramework", "OrnTriggerScript")
        .base<engine::Behaviour>()
        .fields(OrnTriggerScript::sceneFields());
    lua::ClassBuilder<OrnFrozen>(L, "OrnFramework", "OrnFrozen")
        .base<engine::Behaviour>()
        .fields(OrnFrozen::sceneFields());
    lua::ClassBuilder<OrnDestroySelf>(L, "OrnFramework", "OrnDestroySelf")
        .base<engine::Behaviour>()
        .method("action", [](OrnDestroySelf& d, std::optional<float> time) { d.action(time); })
        .method("pause", &OrnDestroySelf::pause)
        .method("resume", &OrnDestroySelf::resume)
        .fields(OrnDestroySelf::sceneFields())
        .property(
            "mDestroyCall", [](const OrnDestroySelf& d) { return d.mDestroyCall; },
            [](OrnDestroySelf& d, Value v) { d.mDestroyCall = delegateFrom(v); });
    lua::ClassBuilder<CollierTrigger>(L, "", "CollierTrigger")
        .base<engine::Behaviour>()
        .method("AddEnterCallback", [](CollierTrigger& t, Value f) { t.AddEnterCallback(f); })
        .method("RemoveEnterCallback", [](CollierTrigger& t, Value f) { t.RemoveEnterCallback(f); })
        .fields(CollierTrigger::sceneFields());
    lua::ClassBuilder<SceneTrigger>(L, "", "SceneTrigger")
        .base<engine::Behaviour>()
        .method("AddCallback", [](SceneTrigger& t, Value f) { t.AddCallback(f); })
        .method("RemoveCallback", [](SceneTrigger& t, Value f) { t.RemoveCallback(f); })
        .property("callbacks",
                  [](const SceneTrigger& t) {
                      return t.callbacks ? std::optional(valuesOf(t.callbacks->callables())) : std::nullopt;
                  })
        .fields(SceneTrigger::sceneFields());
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
}

}  // namespace orn::scene
