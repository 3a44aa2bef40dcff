#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <lua.hpp>

namespace orn::lua {

// Finds a script by relative path ("ui/button"; the loader adds the ".lua" itself) and returns
// its bytes, or nullopt when there is none.
using FileLoader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name)>;

// Routes require, loadfile and dofile through loader. require("a.b") asks for "a/b", then "a/b/init" (after
// package.preload, which stays; the file-system searchers go); loadfile and dofile pass their
// name unchanged. Chunks are named "@" + the file's path ("@a/b.lua"), so that error locations
// open in an editor. A module the loader lacks fails with Lua's usual "module 'a.b' not found"
// error (saying that package.path is not searched, once a script has set it); loadfile returns
// nil and a message.
void setFileLoader(lua_State* L, FileLoader loader);

// The names of the modules require loaded through the loader, as they were required.
std::vector<std::string> loadedScriptModules(lua_State* L);

// Makes require load every script module again: drops from package.loaded each module that
// came through the loader.
void forgetLoadedScripts(lua_State* L);

}  // namespace orn::lua
