#include "lua/type_value.h"

#include "lua/class_meta.h"

namespace orn::lua::detail {

const ClassInfo* classOfTable(lua_State* L, int idx) {
    if (!lua_istable(L, idx) || !lua_getmetatable(L, idx)) return nullptr;
    // A class table's metatable points at the class's metatable, which names its class.
    lua_rawgeti(L, -1, kMembers);
    const ClassInfo* cls = nullptr;
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, kOwner);
        if (lua_islightuserdata(L, -1)) cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return cls;
}

}  // namespace orn::lua::detail
