#include "lua/recorded_os_readings.h"

#include <string>
#include <utility>

#include <lua.hpp>

#include "engine/record/input_tape.h"

namespace orn::lua {

namespace {

using engine::record::InputTape;
using engine::record::Kind;

// Calls the library's own function (upvalue 1) with the arguments given.
int callOriginal(lua_State* L) {
    const int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, args, LUA_MULTRET);
    return lua_gettop(L);
}

// os.time(): the current time is a reading; os.time{...} converts, as it is.
int osTime(lua_State* L) {
    if (!InputTape::active() || !lua_isnoneornil(L, 1)) return callOriginal(L);
    callOriginal(L);
    const auto now = static_cast<int64_t>(lua_tonumber(L, -1));
    lua_pushnumber(L, static_cast<lua_Number>(engine::record::readingI64(Kind::Clock, now)));
    return 1;
}

int osClock(lua_State* L) {
    if (!InputTape::active()) return callOriginal(L);
    callOriginal(L);
    lua_pushnumber(L, engine::record::readingF64(Kind::Clock, lua_tonumber(L, -1)));
    return 1;
}

// os.date(format): the current time is read through os.time, then formatted as given.
int osDate(lua_State* L) {
    if (!InputTape::active() || !lua_isnoneornil(L, 2)) return callOriginal(L);
    lua_settop(L, 1);
    if (lua_isnil(L, 1)) {
        lua_pop(L, 1);
        lua_pushliteral(L, "%c");
    }
    lua_pushvalue(L, lua_upvalueindex(2));  // os.time
    lua_call(L, 0, 1);
    return callOriginal(L);
}

int osGetenv(lua_State* L) {
    if (!InputTape::active()) return callOriginal(L);
    const std::string name = luaL_checkstring(L, 1);
    callOriginal(L);
    const bool set = lua_isstring(L, -1);
    // A reading of "1" and the value, or "0" for an unset variable.
    const std::string real = set ? std::string("1") + lua_tostring(L, -1) : std::string("0");
    const std::string seen = InputTape::active()->reading(Kind::Environment, real);
    if (seen.empty() || seen[0] != '1')
        lua_pushnil(L);
    else
        lua_pushlstring(L, seen.data() + 1, seen.size() - 1);
    return 1;
}

}  // namespace

void recordOsReadings(lua_State* L) {
    lua_getglobal(L, "os");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    const std::pair<const char*, lua_CFunction> wrappers[] = {
        {"time", osTime}, {"clock", osClock}, {"getenv", osGetenv}};
    for (const auto& [name, wrapper] : wrappers) {
        lua_getfield(L, -1, name);
        lua_pushcclosure(L, wrapper, 1);
        lua_setfield(L, -2, name);
    }
    lua_getfield(L, -1, "date");
    lua_getfield(L, -2, "time");  // the wrapped one
    lua_pushcclosure(L, osDate, 2);
    lua_setfield(L, -2, "date");
    lua_pop(L, 1);
}

}  // namespace orn::lua
