#pragma once

// Scoped stack discipline for host code that works on a Lua stack. StackGuard puts the top
// back where it found it, also when an exception leaves the scope. StackBalanceCheck is for
// code that must leave the stack balanced by itself: in checking builds (ORN_CHECK_STACK,
// set for Debug and sanitizer builds) an unbalanced exit aborts with both tops; elsewhere it
// costs nothing.

#include <exception>

#include <lua.hpp>

namespace orn::lua {

class StackGuard {
public:
    explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(L_, top_); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

    // The top it restores.
    int top() const { return top_; }

private:
    lua_State* L_;
    int top_;
};

namespace detail {
[[noreturn]] void reportUnbalancedStack(const char* where, int expected, int actual);
}

class StackBalanceCheck {
public:
#ifdef ORN_CHECK_STACK
    StackBalanceCheck(lua_State* L, const char* where)
        : L_(L), where_(where), top_(lua_gettop(L)), exceptions_(std::uncaught_exceptions()) {}
    ~StackBalanceCheck() {
        // A scope left by an exception is the guard's or the catcher's business.
        if (std::uncaught_exceptions() == exceptions_ && lua_gettop(L_) != top_)
            detail::reportUnbalancedStack(where_, top_, lua_gettop(L_));
    }
#else
    StackBalanceCheck(lua_State*, const char*) {}
#endif
    StackBalanceCheck(const StackBalanceCheck&) = delete;
    StackBalanceCheck& operator=(const StackBalanceCheck&) = delete;

#ifdef ORN_CHECK_STACK
private:
    lua_State* L_;
    const char* where_;
    int top_;
    int exceptions_;
#endif
};

}  // namespace orn::lua
