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
    // Asked inside a host-to-script call (a script destroying its own component), the close
    // waits for the outermost call to return: the state then reads closed, and its memory
    // is freed by the next close made outside every call (the host code that made the
    // outermost call may still hold its stack).
    void close() noexcept;

    // A cell shared with references: holds the main thread while the state is open, null after.
    const std::shared_ptr<lua_State*>& handle() const noexcept { return handle_; }

    // The owner of L or of the state that thread L belongs to; null for states made elsewhere.
    static State* from(lua_State* L) noexcept;

private:
    std::shared_ptr<lua_State*> handle_;
};

// Keeps `owned` alive until the state of L closes (its finalizers drop it): for host objects
// that the state's own functions call, such as its file loader.
void keepUntilClosed(lua_State* L, std::shared_ptr<void> owned);

}  // namespace orn::lua
