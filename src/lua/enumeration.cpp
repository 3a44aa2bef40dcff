#include "lua/enumeration.h"

#include <string>

#include "lua/int64.h"
#include "lua/module_path.h"

namespace orn::lua {

void enumeration(lua_State* L, std::string_view modulePath, std::string_view name,
                 std::initializer_list<Enumerator> enumerators) {
    pushModule(L, modulePath.empty() ? std::string(name) : std::string(modulePath) + "." + std::string(name));
    for (const Enumerator& enumerator : enumerators) {
        lua_pushstring(L, enumerator.name);
        pushInt64(L, enumerator.value);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace orn::lua
