#pragma once
// Registers the script host's classes in the module "OrnFramework".

struct lua_State;

namespace orn {
void registerScriptClasses(lua_State* L);
// CsBit, OrnPseudoRandom and the actor list (its own glue file).
void registerScriptUtilities(lua_State* L);
}  // namespace orn
