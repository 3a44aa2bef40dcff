#pragma once
// Registers the framework core's classes in the module "OrnFramework".

struct lua_State;

namespace orn {
void registerCoreClasses(lua_State* L);

// The groups, each in its own glue file (lua_registry.cpp, lua_settings.cpp, lua_events.cpp,
// lua_utilities.cpp, lua_threads.cpp, lua_engine_tools.cpp, lua_files.cpp) to keep the files small
// to compile.
namespace core_glue {
void registerRegistry(lua_State* L);
void registerSettings(lua_State* L);
void registerLog(lua_State* L);
void registerApp(lua_State* L);
void registerCallbacks(lua_State* L);
void registerEvents(lua_State* L);
void registerUtilities(lua_State* L);
void registerThreads(lua_State* L);
void registerEngineTools(lua_State* L);
void registerFiles(lua_State* L);
}  // namespace core_glue
}  // namespace orn
