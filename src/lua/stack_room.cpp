#include "lua/stack_room.h"

#include <string>

#include "lua/error.h"

namespace orn::lua {

void reserveStack(lua_State* L, int count) {
    if (count >= 0 && lua_checkstack(L, count + kPushSlack)) return;
    throw Error("stack overflow (cannot push " + std::to_string(count) + " values onto the Lua stack)");
}

}  // namespace orn::lua
