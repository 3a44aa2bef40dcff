/*
 * Carries grid cells between C++ and scripts by value, as tables whose position is left to the
 * glm::vec3 converter.
 */
#pragma once

// A navigation grid cell on the Lua stack: {canMove = boolean, pos = {x =, y =, z =}}.

#include <string>

#include "diagnostics/navmesh_data_export_to_server_shower.h"
#include "lua/vector_stack.h"

namespace orn::lua {

template <>
struct Stack<diagnostics::cellInfo> {
    static void push(lua_State* L, const diagnostics::cellInfo& cell) {
        lua_createtable(L, 0, 2);
        lua_pushboolean(L, cell.canMove);
        lua_setfield(L, -2, "canMove");
        Stack<glm::vec3>::push(L, cell.pos);
        lua_setfield(L, -2, "pos");
    }
    static diagnostics::cellInfo check(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) throwTypeError(L, idx, name());
        // The fields pushed below would shift a relative index: -1 would then name the field
        // instead of the table.
        idx = absoluteIndex(L, idx);
        diagnostics::cellInfo cell;
        lua_getfield(L, idx, "canMove");
        // A missing canMove is nil and reads as false, whereas a missing pos is an error.
        cell.canMove = lua_toboolean(L, -1);
        lua_pop(L, 1);
        lua_getfield(L, idx, "pos");
        if (!Stack<glm::vec3>::is(L, -1)) {
            lua_pop(L, 1);
            throwTypeError(L, idx, name());
        }
        cell.pos = Stack<glm::vec3>::check(L, -1);
        lua_pop(L, 1);
        return cell;
    }
    // Accepts every table; the fields are examined in check.
    static bool is(lua_State* L, int idx) { return lua_istable(L, idx); }
    static std::string name() { return "cellInfo"; }
};

}  // namespace orn::lua
