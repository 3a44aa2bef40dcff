#pragma once
// Stopping a script that does not return. Another thread (a watchdog) asks, and the script
// running on the state fails at its next check with the asked-for message, as if it had
// called error(): the host call that ran it logs that with its traceback and goes on.
// The request is a lock-free flag, so asking is safe from any thread and from a signal handler.
// PUC Lua checks it in a count hook. LuaJIT runs no hooks in compiled loops, so there the VM's
// line sampler runs instead: each sample makes compiled code return to the interpreter, whose
// sampler callback checks the flag.

#include <lua.hpp>

namespace orn::lua {

// Main thread: makes the scripts of L (and of its coroutines) interruptible until L closes.
// For one state at a time: on LuaJIT the sampler is one for the process.
void enableInterrupts(lua_State* L);

// Any thread: the next check raises `message`, which must outlive the request.
void requestInterrupt(const char* message) noexcept;
// Withdraws a request that no check has delivered yet.
void cancelInterrupt() noexcept;

}  // namespace orn::lua
