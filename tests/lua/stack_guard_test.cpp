/*
 * Checks that a StackGuard scope ends with the Lua stack at its starting height and that
 * reserveStack either makes room or raises an Error. Builds that define ORN_CHECK_STACK also check
 * that StackBalanceCheck aborts on an unbalanced scope.
 */
#include "lua/stack_guard.h"

#include <stdexcept>

#include "lua/stack_room.h"
#include "state_fixture.h"

namespace orn::lua {
namespace {

using StackGuardTest = StateTest;

TEST_F(StackGuardTest, PutsTheTopBackOnEveryExit) {
    lua_pushinteger(L, 1);
    {
        StackGuard guard(L);
        EXPECT_EQ(guard.top(), 1);
        lua_pushinteger(L, 2);
        lua_pushinteger(L, 3);
    }
    EXPECT_EQ(lua_gettop(L), 1);
    try {
        StackGuard guard(L);
        lua_pushinteger(L, 2);
        // Unwinding destroys the guard, so the extra value is gone before the height is checked
        // after the handler.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(lua_gettop(L), 1);
    {
        StackGuard guard(L);
        lua_settop(L, 0);
        lua_pushinteger(L, 9);
    }
    EXPECT_EQ(lua_gettop(L), 1) << "a popped slot comes back as nil, the count is what matters";
    lua_settop(L, 0);
}

TEST_F(StackGuardTest, ReserveGrowsTheStackOrRefusesClearly) {
    reserveStack(L, 5000);
    // Fills every reserved slot, so the last value is 4999.
    for (int i = 0; i < 5000; ++i) lua_pushinteger(L, i);
    EXPECT_EQ(lua_tointeger(L, -1), 4999);
    lua_settop(L, 0);
    try {
        reserveStack(L, 1000000);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(e.message().find("stack overflow"), std::string::npos) << e.message();
    }
}

#ifdef ORN_CHECK_STACK
TEST_F(StackGuardTest, BalanceCheckStopsAnUnbalancedScope) {
    {
        StackBalanceCheck balanced(L, "balanced");
        lua_pushinteger(L, 1);
        lua_pop(L, 1);
    }
    try {
        StackBalanceCheck leftByThrow(L, "thrown");
        lua_pushinteger(L, 1);
        // Leaving by an exception is tolerated even with a value left over; the handler clears it
        // so that the next check starts from height 0.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
        lua_settop(L, 0);
    }
    EXPECT_DEATH(
        {
            StackBalanceCheck check(L, "leaky()");
            lua_pushinteger(L, 1);
        },
        "leaky\\(\\) left the Lua stack unbalanced: top 1, expected 0");
}
#endif

}  // namespace
}  // namespace orn::lua
