#pragma once
// Registers the asset manager, handles, requests, releaser and package files in the module
// "OrnFramework".

struct lua_State;

namespace orn {
void registerAssetClasses(lua_State* L);
// The asset file header, package header and packager (lua_assets_packager.cpp).
void registerAssetPackageClasses(lua_State* L);
}  // namespace orn
