#pragma once
// Registers the update pipeline's classes (downloader, archivers) in the module "OrnFramework".

struct lua_State;

namespace orn {
void registerUpdateClasses(lua_State* L);
}
