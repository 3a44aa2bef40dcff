/*
 * Keeps a C++ map inside a userdata anchored in the Lua registry, so the collector runs its
 * destructor when the state closes.
 */
#include "lua/api_record.h"

#include <new>

namespace orn::lua {

namespace {

const char kRecordKey = 0;  // its address keys the record in the registry

int destroyRecord(lua_State* L) {
    static_cast<ApiRecord*>(lua_touserdata(L, 1))->~ApiRecord();
    return 0;
}

}  // namespace

ApiRecord& apiRecord(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kRecordKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    // On the first call the lookup yields nil, for which lua_touserdata returns null.
    if (auto* record = static_cast<ApiRecord*>(lua_touserdata(L, -1))) {
        lua_pop(L, 1);
        return *record;
    }
    lua_pop(L, 1);
    // The key goes first because lua_rawset expects it just below the value.
    lua_pushlightuserdata(L, const_cast<char*>(&kRecordKey));
    auto* record = new (lua_newuserdata(L, sizeof(ApiRecord))) ApiRecord();
    lua_newtable(L);
    lua_pushcfunction(L, destroyRecord);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return *record;
}

ApiTable& apiTable(lua_State* L, const std::string& path, const char* kind) {
    // An existing entry keeps its first kind, whatever a later call passes.
    auto [it, added] = apiRecord(L).try_emplace(path);
    if (added) it->second.kind = kind;
    return it->second;
}

}  // namespace orn::lua
