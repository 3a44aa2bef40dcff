#pragma once

// An animator's state info on the Lua stack: a table {name, fullPathHash, shortNameHash,
// length, normalizedTime, loop, speed}, made by the host only.

#include <string>

#include "engine/anim/animator.h"
#include "lua/stack.h"

namespace orn::lua {

template <>
struct Stack<engine::AnimatorStateInfo> {
    static void push(lua_State* L, const engine::AnimatorStateInfo& info) {
        lua_createtable(L, 0, 7);
        lua_pushlstring(L, info.name.data(), info.name.size());
        lua_setfield(L, -2, "name");
        lua_pushinteger(L, info.fullPathHash);
        lua_setfield(L, -2, "fullPathHash");
        lua_pushinteger(L, info.shortNameHash);
        lua_setfield(L, -2, "shortNameHash");
        lua_pushnumber(L, info.length);
        lua_setfield(L, -2, "length");
        lua_pushnumber(L, info.normalizedTime);
        lua_setfield(L, -2, "normalizedTime");
        lua_pushboolean(L, info.loop);
        lua_setfield(L, -2, "loop");
        lua_pushnumber(L, info.speed);
        lua_setfield(L, -2, "speed");
    }
    static engine::AnimatorStateInfo check(lua_State* L, int idx) { throwTypeError(L, idx, name()); }
    static bool is(lua_State*, int) { return false; }
    static std::string name() { return "AnimatorStateInfo"; }
};

}  // namespace orn::lua
