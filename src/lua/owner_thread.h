#pragma once

// A Lua state belongs to the thread that made it: its references are created, copied and
// released there only. Builds made to find faults (ORN_CHECK_LUA_THREAD) abort on the first
// reference touched from another thread, naming the operation; elsewhere these are no-ops.
// The check reads no Lua state, so it is safe to make from the wrong thread.

#include <lua.hpp>

namespace orn::lua {

#if ORN_CHECK_LUA_THREAD
void recordOwnerThread(lua_State* L);
void forgetOwnerThread(lua_State* L) noexcept;
// Aborts unless the calling thread made L (states made elsewhere are not checked).
void checkOwnerThread(lua_State* L, const char* operation) noexcept;
#else
inline void recordOwnerThread(lua_State*) {}
inline void forgetOwnerThread(lua_State*) noexcept {}
inline void checkOwnerThread(lua_State*, const char*) noexcept {}
#endif

}  // namespace orn::lua
