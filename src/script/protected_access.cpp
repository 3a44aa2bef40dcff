/*
 * Runs a table read or write as a small C function under lua::protectedCall, so a failing
 * metamethod comes back as a status, which raise turns into lua::Error.
 */
#include "script/protected_access.h"

#include "lua/call.h"
#include "lua/error.h"

namespace orn {

namespace {

// Stack on entry: table, key. Leaves table[key].
int getField(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

// Stack on entry: table, key, value.
int setField(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

void raise(lua_State* L) {
    std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "error in a table metamethod";
    // Popped before the throw, once the text is copied, so the error value is not left on the
    // stack.
    lua_pop(L, 1);
    throw lua::Error(message);
}

}  // namespace

void protectedGetField(lua_State* L, const lua::Ref& table, const std::string& key) {
    lua_pushcfunction(L, getField);
    table.push(L);
    lua_pushlstring(L, key.data(), key.size());
    if (lua::protectedCall(L, 2, 1, 0) != 0) raise(L);
}

void protectedSetField(lua_State* L, const lua::Ref& table, const std::string& key) {
    int value = lua_gettop(L);
    lua_pushcfunction(L, setField);
    table.push(L);
    lua_pushlstring(L, key.data(), key.size());
    lua_pushvalue(L, value);
    // Removes the original value from beneath the call, leaving function, table, key and copy on
    // top.
    lua_remove(L, value);
    if (lua::protectedCall(L, 3, 0, 0) != 0) raise(L);
}

}  // namespace orn
