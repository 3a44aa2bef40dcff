#include "lua/interrupt.h"

#include <atomic>

#if ORN_LUAJIT
#include <luajit.h>
#endif

namespace orn::lua {

namespace {

std::atomic<const char*> pendingMessage{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "asked for from signal handlers");

// Raises the pending request, if any, in the script running on L. Without a position: the
// traceback shows where the script was, which the level luaL_error would name may not be.
void deliverPending(lua_State* L) {
    if (const char* message = pendingMessage.exchange(nullptr)) {
        lua_pushstring(L, message);
        lua_error(L);
    }
}

#if ORN_LUAJIT
// Sampling at 20 ms of processor time: often enough to stop promptly, rarely enough to cost
// nothing that shows.
constexpr const char* kSamplerMode = "li20";
void onSample(void*, lua_State* L, int, int) { deliverPending(L); }
#else
// Checked every 1000 instructions.
constexpr int kCheckEvery = 1000;
void onCount(lua_State* L, lua_Debug*) { deliverPending(L); }
#endif

}  // namespace

void enableInterrupts(lua_State* L) {
#if ORN_LUAJIT
    luaJIT_profile_start(L, kSamplerMode, onSample, nullptr);
#else
    lua_sethook(L, onCount, LUA_MASKCOUNT, kCheckEvery);
#endif
}

void requestInterrupt(const char* message) noexcept { pendingMessage.store(message); }

void cancelInterrupt() noexcept { pendingMessage.store(nullptr); }

}  // namespace orn::lua
