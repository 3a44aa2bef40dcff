#pragma once

// Room on the Lua stack. PUC Lua 5.1 does not grow the stack for C code: a push past the
// room it guarantees (LUA_MINSTACK slots) writes beyond the stack. Every path that pushes a
// number of values it does not know at compile time reserves them first.

#include <lua.hpp>

namespace orn::lua {

// Slots reserved beyond the values themselves: a call's own (traceback handler, function,
// self) and what one value's push uses on top of itself (a userdata and its metatable).
inline constexpr int kPushSlack = 8;

[[noreturn]] void throwStackOverflow(int count);

// Makes room for `count` more values (plus kPushSlack); throws orn::lua::Error "stack
// overflow (...)" when the VM refuses. Inside a bound function the trampoline turns that into
// a Lua error at the script's line.
inline void reserveStack(lua_State* L, int count) {
    if (count < 0 || !lua_checkstack(L, count + kPushSlack)) throwStackOverflow(count);
}

}  // namespace orn::lua
