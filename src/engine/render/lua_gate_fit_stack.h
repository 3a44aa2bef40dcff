/*
 * Converts gate fit parameters to and from Lua tables. A table passes is by the types of its two
 * fields alone; check then also needs the mode to be a known one.
 */
#pragma once

// Gate fit parameters on the Lua stack: a table {mode = number, aspect = number}.

#include <string>

#include "engine/render/gate_fit.h"
#include "lua/stack.h"

namespace orn::lua {

template <>
struct Stack<engine::GateFitParameters> {
    static void push(lua_State* L, const engine::GateFitParameters& p) {
        lua_createtable(L, 0, 2);
        lua_pushinteger(L, static_cast<int>(p.mode));
        lua_setfield(L, -2, "mode");
        lua_pushnumber(L, p.aspect);
        lua_setfield(L, -2, "aspect");
    }
    static engine::GateFitParameters check(lua_State* L, int idx) {
        if (!is(L, idx)) throwTypeError(L, idx, name());
        // Made absolute because each lua_getfield pushes a value: with -1, the second call would
        // look inside the mode instead of the table.
        idx = absoluteIndex(L, idx);
        lua_getfield(L, idx, "mode");
        lua_getfield(L, idx, "aspect");
        // A table such as {mode = 9, aspect = 1} passes is but throws std::invalid_argument here.
        engine::GateFitParameters p{engine::gateFitModeOf(static_cast<int>(lua_tointeger(L, -2))),
                                    static_cast<float>(lua_tonumber(L, -1))};
        lua_pop(L, 2);
        return p;
    }
    static bool is(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) return false;
        idx = absoluteIndex(L, idx);
        lua_getfield(L, idx, "mode");
        lua_getfield(L, idx, "aspect");
        // Compares the exact type, so the string "2" is refused although Lua could convert it.
        bool ok = lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) == LUA_TNUMBER;
        lua_pop(L, 2);
        return ok;
    }
    static std::string name() { return "GateFitParameters"; }
};

}  // namespace orn::lua
