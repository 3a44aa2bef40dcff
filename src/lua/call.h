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

// Host-to-script calls nested at most this deep on one thread (script -> host -> script ...
// counts one per host-to-script call). It fits the C stack of both VMs with room to spare,
// sanitizer builds included; PUC Lua 5.1 stops its own C calls near 200.
inline constexpr int kMaxCallDepth = 150;
inline constexpr const char* kCallDepthError = "host-to-script calls nested too deep (C stack overflow)";
// The host-to-script calls running on this thread.
extern constinit thread_local int tCallDepth;
// A state was asked to close inside a call (State::close); the outermost return ends it.
extern constinit thread_local bool tClosePending;
void endDeferredCloses() noexcept;

// lua_pcall for every host-to-script call: counts the nesting, and past kMaxCallDepth leaves
// the function and its arguments uncalled and fails as a script error would (LUA_ERRRUN with
// the message on the stack). The outermost return ends the closes asked for meanwhile.
// `call` runs lua_pcall or lua_resume on L (see below).
// Past the limit: pops `popped` values, pushes the message and answers LUA_ERRRUN. Out of
// line, so that the counted calls stay small.
int refuseDeepCall(lua_State* L, int popped);
template <class Call>
[[gnu::always_inline]] inline int countedCall(lua_State* L, int popped, Call&& call) {
    if (tCallDepth >= kMaxCallDepth) [[unlikely]]
        return refuseDeepCall(L, popped);
    ++tCallDepth;
    const int status = call();
    if (--tCallDepth == 0 && tClosePending) [[unlikely]]
        endDeferredCloses();
    return status;
}
inline int protectedCall(lua_State* L, int nargs, int nresults, int handlerIndex) {
    return countedCall(L, nargs + 1, [&] { return lua_pcall(L, nargs, nresults, handlerIndex); });
}
// lua_resume of the coroutine co (a routine's step), counted the same way; past the limit
// the coroutine's arguments are dropped and the message is left on co.
inline int protectedResume(lua_State* co, int nargs) {
    return countedCall(co, nargs, [&] { return lua_resume(co, nargs); });
}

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
