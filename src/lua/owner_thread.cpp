/*
 * Keeps a process-wide map from each recorded Lua state to the thread that recorded it, and aborts
 * when a checked operation runs on another thread. One mutex guards the map, since different
 * threads may call in at the same time.
 */
#include "lua/owner_thread.h"

#if ORN_CHECK_LUA_THREAD

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace orn::lua {

namespace {

std::mutex ownersMutex;

std::unordered_map<lua_State*, std::thread::id>& owners() {
    static auto* map = new std::unordered_map<lua_State*, std::thread::id>;  // outlives every state
    return *map;
}

}  // namespace

void recordOwnerThread(lua_State* L) {
    std::lock_guard lock(ownersMutex);
    owners()[L] = std::this_thread::get_id();
}

void forgetOwnerThread(lua_State* L) noexcept {
    std::lock_guard lock(ownersMutex);
    // A later state may be given the same address and must not inherit this entry.
    owners().erase(L);
}

void checkOwnerThread(lua_State* L, const char* operation) noexcept {
    std::lock_guard lock(ownersMutex);
    auto it = owners().find(L);
    if (it == owners().end() || it->second == std::this_thread::get_id()) return;
    std::fprintf(stderr, "fatal: Lua reference %s off the thread that owns its state\n", operation);
    std::abort();
}

}  // namespace orn::lua

#endif
