/*
 * Moves vectors, rotations and matrices between Lua tables and flat float arrays, field by field,
 * for the Stack specializations. Reading reports a mismatch by returning false and leaves the
 * error to the caller.
 */
#include "lua/vector_stack.h"

#include <stdexcept>

namespace orn::lua::detail {

bool readNumberFields(lua_State* L, int idx, const char* const* fields, int count, float* out) {
    if (!lua_istable(L, idx) || !lua_checkstack(L, 2)) return false;
    // The key pushed below would shift a relative index: -1 would then name the key.
    idx = absoluteIndex(L, idx);
    for (int i = 0; i < count; ++i) {
        // Raw reads: a metamethod could raise a Lua error through these C++ frames.
        lua_pushstring(L, fields[i]);
        lua_rawget(L, idx);
        // Numeric strings such as "1" are refused, not converted.
        const bool number = lua_type(L, -1) == LUA_TNUMBER;
        if (number) out[i] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        if (!number) return false;
    }
    return true;
}

void pushNumberFields(lua_State* L, const char* const* fields, int count, const float* values) {
    if (!lua_checkstack(L, 2)) throw std::runtime_error("no Lua stack room for a vector");
    lua_createtable(L, 0, count);
    for (int i = 0; i < count; ++i) {
        lua_pushnumber(L, values[i]);
        lua_setfield(L, -2, fields[i]);
    }
}

}  // namespace orn::lua::detail
