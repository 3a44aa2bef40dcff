#pragma once
// Registers the engine's script surface: the module "Engine" (Application, Time, Input,
// Debug and the scene object classes) and the root class "HostObject".

struct lua_State;

namespace orn::engine {
void registerEngineClasses(lua_State* L);
}
