#pragma once

#include <memory>

#include <lua.hpp>

namespace orn::lua {

// An owning reference to a Lua value in the registry of a state made by State.
// Copying takes a second registry reference to the same value; moving transfers it.
// A reference outliving its state is safe: it reads as empty, and releasing it only updates
// the ledger. Every live reference is counted in a process-wide ledger so tests can assert
// that the references they caused are released again.
class Ref {
public:
    Ref() noexcept = default;
    // References the value at index (the stack is unchanged). nil gives an empty reference.
    // Throws std::invalid_argument for a state not made by State.
    Ref(lua_State* L, int index);
    // References the top value and pops it.
    static Ref pop(lua_State* L);

    Ref(const Ref& other);
    Ref(Ref&& other) noexcept;
    Ref& operator=(Ref other) noexcept;
    ~Ref() { reset(); }

    // Pushes the value onto the main thread, or onto thread L of the same state; nil when not valid.
    void push() const;
    void push(lua_State* L) const;
    // Drops the reference now.
    void reset() noexcept;

    // Holds a value and its state is still open.
    bool valid() const noexcept { return ref_ != LUA_NOREF && *handle_; }
    // The Lua type of the value (LUA_TNIL...), LUA_TNONE when not valid.
    int type() const;
    // The main thread of the state; null when not valid.
    lua_State* state() const noexcept { return ref_ == LUA_NOREF ? nullptr : *handle_; }
    // The state's lifetime as the references see it: holds the state's main thread while it is
    // open, null once it closed; never reused for another state while held.
    std::shared_ptr<lua_State* const> stateHandle() const noexcept { return handle_; }
    // The registry slot (for lua_rawgeti on hot paths that checked valid() already).
    int registryIndex() const noexcept { return ref_; }

    // References alive in this process, across all states.
    static long liveCount() noexcept;

private:
    std::shared_ptr<lua_State*> handle_;
    int ref_ = LUA_NOREF;
};

}  // namespace orn::lua
