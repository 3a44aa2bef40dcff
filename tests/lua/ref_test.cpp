#include <utility>

#include "state_fixture.h"

namespace orn::lua {
namespace {

using RefTest = StateTest;

TEST_F(RefTest, CopiesMovesAndResetsBalanceTheLedger) {
    run("value = {answer = 42}");
    lua_getglobal(L, "value");
    Ref original = Ref::pop(L);
    EXPECT_EQ(Ref::liveCount(), refsBefore + 1);
    {
        Ref copy = original;
        Ref moved = std::move(copy);
        EXPECT_FALSE(copy.valid());
        EXPECT_EQ(Ref::liveCount(), refsBefore + 2);
        moved.push();
        lua_getfield(L, -1, "answer");
        EXPECT_EQ(lua_tonumber(L, -1), 42);
        lua_pop(L, 2);
        original = moved;  // assignment drops the old reference
        EXPECT_EQ(Ref::liveCount(), refsBefore + 2);
    }
    EXPECT_EQ(original.type(), LUA_TTABLE);
    EXPECT_EQ(original.state(), L);
    original.reset();
    EXPECT_FALSE(original.valid());
    EXPECT_EQ(original.type(), LUA_TNONE);

    lua_pushnil(L);
    EXPECT_FALSE(Ref::pop(L).valid());  // nil takes no reference
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(RefTest, ReferencesFromACoroutineUseTheMainThread) {
    lua_State* thread = lua_newthread(L);
    lua_pushliteral(thread, "from a coroutine");
    Ref ref = Ref::pop(thread);
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);  // the coroutine is gone
    EXPECT_EQ(ref.state(), L);
    ref.push();
    EXPECT_STREQ(lua_tostring(L, -1), "from a coroutine");
    lua_pop(L, 1);
}

TEST_F(RefTest, ReferencesOutlivingTheStateAreSafe) {
    lua_pushliteral(L, "kept");
    Ref kept = Ref::pop(L);
    Ref copy = kept;
    state.close();
    EXPECT_FALSE(kept.valid());
    EXPECT_EQ(kept.state(), nullptr);
    EXPECT_EQ(Ref(kept).valid(), false);  // copying a dead reference gives an empty one
    EXPECT_EQ(Ref::liveCount(), refsBefore + 2);
    kept.reset();
    EXPECT_EQ(Ref::liveCount(), refsBefore + 1);
}  // `copy` is released after the state closed

TEST(RefWithoutState, RefusesForeignStates) {
    lua_State* L = luaL_newstate();
    lua_pushliteral(L, "x");
    EXPECT_THROW(Ref(L, -1), std::invalid_argument);
    lua_close(L);
}

}  // namespace
}  // namespace orn::lua
