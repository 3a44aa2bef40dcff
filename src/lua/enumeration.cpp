/*
 * Fills a module table with named integers and records each of them as text under the same path
 * for the API record.
 */
#include "lua/enumeration.h"

#include <string>

#include "lua/api_record.h"
#include "lua/int64.h"
#include "lua/module_path.h"

namespace orn::lua {

void enumeration(lua_State* L, std::string_view modulePath, std::string_view name,
                 std::initializer_list<Enumerator> enumerators) {
    const std::string path = joinPath(modulePath, name);
    pushModule(L, path);
    ApiTable& api = apiTable(L, path, "enumeration");
    for (const Enumerator& enumerator : enumerators) {
        api.members[enumerator.name] = "= " + std::to_string(enumerator.value);
        lua_pushstring(L, enumerator.name);
        pushInt64(L, enumerator.value);
        // Pops key and value and leaves the table on top; a name already there is overwritten.
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace orn::lua
