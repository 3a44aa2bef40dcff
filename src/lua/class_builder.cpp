/*
 * Registers a class and hands back its two tables as references.
 */
#include "lua/class_builder.h"

namespace orn::lua::detail {

std::pair<Ref, Ref> registerClassTables(lua_State* L, ClassInfo& cls, std::string_view modulePath,
                                        std::string_view className) {
    registerClass(L, cls, modulePath, className);
    lua_rawgeti(L, -1, kClassTable);
    Ref table = Ref::pop(L);
    // The class table is already popped, so this takes the metatable.
    return {std::move(table), Ref::pop(L)};
}

}  // namespace orn::lua::detail
