#pragma once
// Registers the scene components: OrnFramework.OrnDestroySelf, OrnFramework.OrnTriggerScript,
// OrnFramework.OrnFrozen and, in the global table, CollierTrigger, SceneTrigger and
// SceneObjectPool; the components can also be added by name.

struct lua_State;

namespace orn::scene {
void registerSceneClasses(lua_State* L);
}
