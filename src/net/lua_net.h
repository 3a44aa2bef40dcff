#pragma once
// Registers the networking classes in the module "OrnFramework".

struct lua_State;

namespace orn {
void registerNetClasses(lua_State* L);
}
