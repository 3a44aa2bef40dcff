#pragma once

#include <memory>

#include <lua.hpp>

namespace orn::lua {

// Owns one Lua state with the standard libraries and the int64 library opened.
// Not movable: the state keeps a pointer to its owner (see from()).
class State {
public:
    State();  // throws std::runtime_error when Lua cannot allocate a state
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The main thread; null once closed.
    lua_State* get() const noexcept { return *handle_; }
    bool alive() const noexcept { return *handle_ != nullptr; }

    // Closes the state (idempotent). The handle reads null before the finalizers run, so
    // references released by finalized host objects only update the ledger.
    void close() noexcept;

    // A cell shared with references: holds the main thread while the state is open, null after.
    const std::shared_ptr<lua_State*>& handle() const noexcept { return handle_; }

    // The owner of L or of the state that thread L belongs to; null for states made elsewhere.
    static State* from(lua_State* L) noexcept;

private:
    std::shared_ptr<lua_State*> handle_;
};

}  // namespace orn::lua
