#pragma once
// Live reload of one script module in a running state. The module's new chunk runs, and when the
// old and the new module are tables, the new code is merged into the old table, so that every
// holder of the table require handed out sees the new functions:
// - a function of the new table replaces the old one; an old function the new chunk no longer
//   defines is removed; a field the old table lacks is added;
// - the new functions' references to the new table (`local M = {}`) are made references to the
//   old one, so they read and write the state that lives on;
// - state carries over by name: the locals of the module's top level (the upvalues of its
//   functions) and the table's other fields keep their old values where the new chunk declares the
//   same names, so a counter keeps counting; a table keeps its contents. A number, string or
//   boolean that has not changed since the module was loaded (or last remembered) takes the new
//   chunk's value instead, so an edited constant shows;
// - a chunk that does not compile or raises changes nothing: the old code runs on.

#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

namespace orn {

// Records the state of every script module loaded so far that is not yet recorded (what its
// values were as it was loaded), for the rule above. Cheap when nothing new was loaded.
void rememberLoadedModules(lua_State* L);

// Forgets what rememberLoadedModules recorded: every module loads afresh (a full reload).
void forgetLoadedModuleValues(lua_State* L);

// The modules of the loaded scripts that come from `file` ("game/hero.lua" is module
// "game.hero" or "game/hero", "game/bag/init.lua" module "game.bag").
std::vector<std::string> modulesOfFile(lua_State* L, std::string_view file);

// Runs `source` as the new version of `module` (chunk name "@" + file) and merges it as above.
// False, with the error and its traceback in `error`, when the chunk fails.
bool reloadModule(lua_State* L, const std::string& module, std::string_view source, const std::string& file,
                  std::string& error);

}  // namespace orn
