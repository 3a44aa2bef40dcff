#include "lua/state.h"

#include <stdexcept>

#include "lua/call.h"
#include "lua/int64.h"
#include "lua/owner_thread.h"

namespace orn::lua {

namespace {

// Registry key of the owning State (a light userdata).
const char kOwnerKey = 0;

}  // namespace

State::State() : handle_(std::make_shared<lua_State*>(luaL_newstate())) {
    lua_State* L = *handle_;
    if (!L) throw std::runtime_error("cannot create a Lua state: out of memory");
    recordOwnerThread(L);
    luaL_openlibs(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnerKey));
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
    openInt64(L);
}

State::~State() { close(); }

void State::close() noexcept {
    lua_State* L = *handle_;
    if (!L) return;
    *handle_ = nullptr;
    forgetCachedHandler(L);
    lua_close(L);
    forgetOwnerThread(L);
}

State* State::from(lua_State* L) noexcept {
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnerKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* owner = static_cast<State*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return owner;
}

}  // namespace orn::lua
