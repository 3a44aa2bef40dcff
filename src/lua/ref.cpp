/*
 * Keeps Lua values reachable from C++ by anchoring them in registry slots. A reference pairs its
 * slot number with the owner's shared cell, which reads null once the state closes, so pushing and
 * releasing check that cell before touching Lua. The process-wide count goes up when a slot is
 * taken and down in reset, while moves and swaps leave it alone.
 */
#include "lua/ref.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "lua/owner_thread.h"
#include "lua/state.h"

namespace orn::lua {

namespace {

std::atomic<long> liveRefs{0};

}  // namespace

Ref::Ref(lua_State* L, int index) {
    State* owner = State::from(L);
    if (!owner) throw std::invalid_argument("Lua reference into a state not made by orn::lua::State");
    checkOwnerThread(owner->get(), "created");
    lua_pushvalue(L, index);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    // luaL_ref pops the copied nil without taking a slot, so the count stays as it was.
    if (ref == LUA_REFNIL) return;
    handle_ = owner->handle();
    ref_ = ref;
    ++liveRefs;
}

Ref Ref::pop(lua_State* L) {
    Ref ref(L, -1);
    lua_pop(L, 1);
    return ref;
}

Ref::Ref(const Ref& other) {
    if (!other.valid()) return;
    lua_State* L = other.state();
    checkOwnerThread(L, "copied");
    other.push(L);
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
    handle_ = other.handle_;
    ++liveRefs;
}

Ref::Ref(Ref&& other) noexcept : handle_(std::move(other.handle_)), ref_(std::exchange(other.ref_, LUA_NOREF)) {}

// The by-value parameter leaves with the old slot and releases it in its destructor.
Ref& Ref::operator=(Ref other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(ref_, other.ref_);
    return *this;
}

void Ref::push() const {
    if (lua_State* L = state()) push(L);
}

void Ref::push(lua_State* L) const {
    if (valid()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    } else {
        lua_pushnil(L);
    }
}

void Ref::reset() noexcept {
    if (ref_ == LUA_NOREF) return;
    if (lua_State* L = *handle_) {
        checkOwnerThread(L, "released");
        luaL_unref(L, LUA_REGISTRYINDEX, ref_);
    }
    ref_ = LUA_NOREF;
    handle_.reset();
    --liveRefs;
}

int Ref::type() const {
    lua_State* L = state();
    if (!L) return LUA_TNONE;
    push(L);
    int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
}

long Ref::liveCount() noexcept { return liveRefs.load(); }

}  // namespace orn::lua
