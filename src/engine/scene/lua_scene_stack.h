/*
 * Converts a Scene to a Lua table and back. push() writes four fields, while check() needs a
 * numeric handle and treats buildIndex and name as optional. isValid is written for scripts to
 * read and is not read back.
 */
#pragma once

// A scene on the Lua stack: a table {handle =, buildIndex =, name =, isValid =}; read back
// by its handle.

#include <string>

#include "engine/scene/scene.h"
#include "lua/stack.h"

namespace orn::lua {

template <>
struct Stack<engine::Scene> {
    static void push(lua_State* L, const engine::Scene& scene) {
        lua_createtable(L, 0, 4);
        lua_pushinteger(L, scene.handle);
        lua_setfield(L, -2, "handle");
        lua_pushinteger(L, scene.buildIndex);
        lua_setfield(L, -2, "buildIndex");
        lua_pushlstring(L, scene.name.data(), scene.name.size());
        lua_setfield(L, -2, "name");
        lua_pushboolean(L, scene.isValid());
        lua_setfield(L, -2, "isValid");
    }
    static engine::Scene check(lua_State* L, int idx) {
        if (!is(L, idx)) throwTypeError(L, idx, name());
        // Made absolute because each lua_getfield below pushes a value, which would shift what a
        // negative index refers to.
        idx = absoluteIndex(L, idx);
        engine::Scene scene;
        lua_getfield(L, idx, "handle");
        scene.handle = static_cast<int>(lua_tointeger(L, -1));
        lua_getfield(L, idx, "buildIndex");
        // A missing or unsuitable field leaves the Scene's default in place.
        if (lua_isnumber(L, -1)) scene.buildIndex = static_cast<int>(lua_tointeger(L, -1));
        lua_getfield(L, idx, "name");
        if (lua_isstring(L, -1)) scene.name = lua_tostring(L, -1);
        lua_pop(L, 3);
        return scene;
    }
    static bool is(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) return false;
        lua_getfield(L, idx, "handle");
        // lua_type, unlike lua_isnumber, refuses a numeric string such as "5".
        bool ok = lua_type(L, -1) == LUA_TNUMBER;
        lua_pop(L, 1);
        return ok;
    }
    static std::string name() { return "Scene"; }
};

}  // namespace orn::lua
