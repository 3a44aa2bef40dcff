#pragma once
// Registers the script API library: the module "LuaUtils" with the id table (Core), the id
// conversions (Common), the root component (Root, RootEx) and the engine object facades.

struct lua_State;

namespace orn::scriptapi {
void registerScriptApiClasses(lua_State* L);

// The facade groups, each in its own glue file.
namespace glue {
void registerObjectFacades(lua_State* L);
void registerScriptBehaviourFacade(lua_State* L);
void registerTransformFacade(lua_State* L);
void registerMaterialFacade(lua_State* L);
void registerRendererFacades(lua_State* L);
void registerAnimationFacade(lua_State* L);
void registerCameraFacade(lua_State* L);
void registerTextureFacades(lua_State* L);
}  // namespace glue
}  // namespace orn::scriptapi
