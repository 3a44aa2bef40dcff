#include "lua/state.h"

#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "lua/call.h"
#include "lua/int64.h"
#include "lua/owner_thread.h"
#include "lua/recorded_os_readings.h"

namespace orn::lua {

namespace {

// Registry key of the owning State (a light userdata).
const char kOwnerKey = 0;

// States asked to close inside a call, by the cell their references share.
thread_local std::vector<std::shared_ptr<lua_State*>> tClosing;
// States cut off from their references, waiting to be freed outside every call.
thread_local std::vector<lua_State*> tClosed;

void freeState(lua_State* L) noexcept {
    forgetCachedHandler(L);
    lua_close(L);
    forgetOwnerThread(L);
}

}  // namespace

constinit thread_local bool tClosePending = false;

void endDeferredCloses() noexcept {
    tClosePending = false;
    for (const auto& cell : std::exchange(tClosing, {})) {
        if (lua_State* L = std::exchange(*cell, nullptr)) tClosed.push_back(L);
    }
}

State::State() : handle_(std::make_shared<lua_State*>(luaL_newstate())) {
    lua_State* L = *handle_;
    if (!L) throw std::runtime_error("cannot create a Lua state: out of memory");
    recordOwnerThread(L);
    luaL_openlibs(L);
    recordOsReadings(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnerKey));
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
    openInt64(L);
}

State::~State() {
    close();
    if (lua_State* L = *handle_) {
        // Closing waits for a running call: from now on no new reference can find this owner.
        lua_pushlightuserdata(L, const_cast<char*>(&kOwnerKey));
        lua_pushnil(L);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

void State::close() noexcept {
    if (tCallDepth > 0) {
        if (*handle_) {
            tClosing.push_back(handle_);
            tClosePending = true;
        }
        return;
    }
    for (lua_State* closed : std::exchange(tClosed, {})) freeState(closed);
    if (lua_State* L = std::exchange(*handle_, nullptr)) freeState(L);
}

void keepUntilClosed(lua_State* L, std::shared_ptr<void> owned) {
    using Owned = std::shared_ptr<void>;
    new (lua_newuserdata(L, sizeof(Owned))) Owned(std::move(owned));
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, [](lua_State* L) {
        static_cast<Owned*>(lua_touserdata(L, 1))->~Owned();
        return 0;
    });
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    luaL_ref(L, LUA_REGISTRYINDEX);
}

State* State::from(lua_State* L) noexcept {
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnerKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* owner = static_cast<State*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return owner;
}

}  // namespace orn::lua
