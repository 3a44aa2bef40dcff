#pragma once
// Registers the framework core's classes in the module "OrnFramework".

struct lua_State;

namespace orn {
void registerCoreClasses(lua_State* L);
}
