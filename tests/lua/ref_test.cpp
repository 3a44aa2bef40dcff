#include <functional>
#include <thread>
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

// The builds made to find faults abort when a reference is touched off the thread that made
// its state: the fault this catches (a worker dropping a script value) corrupts the state
// only now and then, and the sanitizers cannot see inside the Lua library.
TEST_F(RefTest, TouchingAReferenceOffItsStatesThreadAborts) {
#if !ORN_CHECK_LUA_THREAD
    GTEST_SKIP() << "the check is built into the sanitizer and debug builds";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    run("value = {}");
    lua_getglobal(L, "value");
    Ref held = Ref::pop(L);
    struct Case {
        const char* name;
        std::function<void()> offThread;
        const char* message;
    };
    const Case cases[] = {
        {"released", [&] { held.reset(); }, "Lua reference released off the thread that owns its state"},
        {"copied", [&] { Ref copy = held; }, "Lua reference copied off the thread"},
        {"created", [&] { Ref made(L, LUA_GLOBALSINDEX); }, "Lua reference created off the thread"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(std::thread(c.offThread).join(), c.message);
    }
    // On the owning thread all three are fine.
    Ref copy = held;
    copy.reset();
    held.reset();
}

}  // namespace
}  // namespace orn::lua
