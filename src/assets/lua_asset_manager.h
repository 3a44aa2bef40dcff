#pragma once
// Registers the asset manager, handles, requests and releaser in the module "OrnFramework".

struct lua_State;

namespace orn {
void registerAssetClasses(lua_State* L);
}
