#include "lua/call.h"

namespace orn::lua {

constinit thread_local int tCallDepth = 0;

int refuseDeepCall(lua_State* L, int popped) {
    lua_pop(L, popped);
    lua_pushstring(L, kCallDepthError);
    return LUA_ERRRUN;
}

namespace {

constexpr int kTracebackLevels = 24;

void pushMessage(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING || lua_type(L, idx) == LUA_TNUMBER) {
        lua_pushvalue(L, idx);
        lua_tostring(L, -1);
    } else if (!luaL_callmeta(L, idx, "__tostring")) {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, idx));
    }
}

// "stack traceback:" with one line per level from `level`, in the format Lua uses.
void pushTraceback(lua_State* L, int level) {
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    luaL_addstring(&buffer, "stack traceback:");
    lua_Debug frame;
    for (int depth = 0; lua_getstack(L, level, &frame); ++level, ++depth) {
        if (depth == kTracebackLevels) {
            luaL_addstring(&buffer, "\n\t...");
            break;
        }
        lua_getinfo(L, "Snl", &frame);
        lua_pushfstring(L, "\n\t%s:", frame.short_src);
        luaL_addvalue(&buffer);
        if (frame.currentline > 0) {
            lua_pushfstring(L, "%d:", frame.currentline);
            luaL_addvalue(&buffer);
        }
        if (*frame.namewhat != '\0') {
            lua_pushfstring(L, " in function '%s'", frame.name);
        } else if (*frame.what == 'm') {
            lua_pushliteral(L, " in main chunk");
        } else if (*frame.what == 'C' || *frame.what == 't') {
            lua_pushliteral(L, " ?");
        } else {
            lua_pushfstring(L, " in function <%s:%d>", frame.short_src, frame.linedefined);
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
}

}  // namespace

std::string traceback(lua_State* L, int level) {
    pushTraceback(L, level);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

namespace {

// Message handler: turns the error value into {message, traceback}.
int handleError(lua_State* L) {
    lua_createtable(L, 2, 0);
    pushMessage(L, 1);
    lua_rawseti(L, -2, 1);
    pushTraceback(L, 1);
    lua_rawseti(L, -2, 2);
    return 1;
}

// Pops the error value left by a failed call or load.
Error popError(lua_State* L) {
    std::string message;
    std::string traceback;
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 1);
        lua_rawgeti(L, -2, 2);
        const char* text = lua_tostring(L, -2);
        message = text ? text : "(error object has no text)";
        traceback = lua_tostring(L, -1);
        lua_pop(L, 3);
    } else {
        // A memory error or a failure inside the handler: the value is a plain message.
        const char* text = lua_tostring(L, -1);
        message = text ? text : "unknown Lua error";
        lua_pop(L, 1);
    }
    return Error(std::move(message), std::move(traceback));
}

[[noreturn]] void throwError(lua_State* L) { throw popError(L); }

// The handler is made once per state and kept in the registry; the registry slot of the
// last state used is remembered (keyed by its registry table, which every thread of a state
// shares, and checked on use), so a call pushes the handler with one indexed read and
// allocates nothing.
char handlerKey;
thread_local const void* cachedRegistry = nullptr;
thread_local int cachedHandlerRef = LUA_NOREF;

int handlerIndex(lua_State* L) {
    const void* registry = lua_topointer(L, LUA_REGISTRYINDEX);
    if (registry == cachedRegistry) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, cachedHandlerRef);
        // A state closed behind our back may have left its address to this one.
        const bool ours = lua_tocfunction(L, -1) == handleError;
        lua_pop(L, 1);
        if (ours) return cachedHandlerRef;
    }
    lua_pushlightuserdata(L, &handlerKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnumber(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, handleError);
        const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pushlightuserdata(L, &handlerKey);
        lua_pushinteger(L, ref);
        lua_rawset(L, LUA_REGISTRYINDEX);
        lua_pushinteger(L, ref);
    }
    cachedHandlerRef = static_cast<int>(lua_tointeger(L, -1));
    cachedRegistry = registry;
    lua_pop(L, 1);
    return cachedHandlerRef;
}

void pushHandler(lua_State* L) {
    if (lua_topointer(L, LUA_REGISTRYINDEX) == cachedRegistry) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, cachedHandlerRef);
        if (lua_tocfunction(L, -1) == handleError) return;
        lua_pop(L, 1);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, handlerIndex(L));
}

}  // namespace

void forgetCachedHandler(lua_State* L) noexcept {
    if (cachedRegistry == lua_topointer(L, LUA_REGISTRYINDEX)) cachedRegistry = nullptr;
}

void pushErrorHandler(lua_State* L) { pushHandler(L); }

int errorHandlerIndex(lua_State* L) { return handlerIndex(L); }

void throwCallError(lua_State* L, int top) {
    Error error = popError(L);
    lua_settop(L, top);
    throw error;
}

int pcallWithHandler(lua_State* L, int nargs, int nresults, int handlerIndex) {
    if (protectedCall(L, nargs, nresults, handlerIndex) != 0) {
        lua_remove(L, handlerIndex);
        throwError(L);  // pops the error value: the stack is back below the handler
    }
    return lua_gettop(L) - handlerIndex;
}

int pcall(lua_State* L, int nargs, int nresults) {
    const int base = lua_gettop(L) - nargs;  // the function's slot
    pushHandler(L);
    lua_insert(L, base);
    const int status = protectedCall(L, nargs, nresults, base);
    lua_remove(L, base);
    if (status != 0) throwError(L);
    return lua_gettop(L) - base + 1;
}

void loadBuffer(lua_State* L, std::string_view code, const std::string& chunkName) {
    if (luaL_loadbuffer(L, code.data(), code.size(), chunkName.c_str()) != 0) throwError(L);
}

int doString(lua_State* L, std::string_view code, const std::string& chunkName, int nresults) {
    loadBuffer(L, code, chunkName);
    return pcall(L, 0, nresults);
}

}  // namespace orn::lua
