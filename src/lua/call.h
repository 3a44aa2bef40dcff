#pragma once

// Host-to-script calls. A failure throws orn::lua::Error carrying the script's message and the
// traceback of the failing stack; the Lua stack is then as it was before the function was pushed.

#include <string>
#include <string_view>

#include <lua.hpp>

#include "lua/error.h"
#include "lua/module_path.h"
#include "lua/stack.h"
#include "lua/stack_room.h"

namespace orn::lua {

// Calls the function below its nargs arguments in protected mode with a traceback handler and
// leaves nresults results (LUA_MULTRET: all; returns how many).
int pcall(lua_State* L, int nargs, int nresults);
// The same in two steps, for callers that make several calls or want the results in
// place: push the handler, then the function and its arguments, then call. On failure the
// stack is cut back to below the handler before the Error is thrown.
void pushErrorHandler(lua_State* L);
int pcallWithHandler(lua_State* L, int nargs, int nresults, int handlerIndex);
// The registry slot of the state's traceback handler (made on first use), for callers that
// bind it once (lua/bound_call.h).
int errorHandlerIndex(lua_State* L);
// Pops the error value of a failed lua_pcall, cuts the stack back to `top` and throws it
// as Error. Out of line, so that inline call paths stay small.
[[noreturn]] void throwCallError(lua_State* L, int top);
// "stack traceback:" and one line per active function of L from `level`, as Lua writes it.
std::string traceback(lua_State* L, int level = 0);
// For State::close: a later state may reuse the closed one's addresses.
void forgetCachedHandler(lua_State* L) noexcept;

// Compiles a chunk and pushes it as a function. chunkName follows Lua: "@file.lua" for files,
// "=label" for a literal label. Throws Error (without traceback) on a syntax error.
void loadBuffer(lua_State* L, std::string_view code, const std::string& chunkName);

// Compiles and runs a chunk; returns the number of results left on the stack.
int doString(lua_State* L, std::string_view code, const std::string& chunkName = "=(string)", int nresults = 0);

// Calls the function at a dotted global path ("Update", "Game.onEvent") with args converted by
// Stack; returns the number of results left. Throws Error when the path holds no function.
template <class... A>
int callGlobal(lua_State* L, std::string_view path, int nresults, const A&... args) {
    pushPath(L, path);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        throw Error("'" + std::string(path) + "' is not a function");
    }
    if constexpr (sizeof...(A) > LUA_MINSTACK / 2) reserveStack(L, static_cast<int>(sizeof...(A)));
    (Stack<A>::push(L, args), ...);
    return pcall(L, static_cast<int>(sizeof...(A)), nresults);
}

}  // namespace orn::lua
