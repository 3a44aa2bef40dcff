/*
 * Checks C++ calls into Lua functions bound ahead of time, with or without a self object. The
 * fixture defines a game table and two free functions in the script state; tests turn them into
 * references, bind them and call them with typed arguments and results. Calls must leave the Lua
 * stack at its former height on success and on error alike, so the tests keep checking the top.
 */
#include "lua/bound_call.h"

#include <string>
#include <vector>

#include "state_fixture.h"

namespace orn::lua {
namespace {

class BoundCallTest : public StateTest {
protected:
    void SetUp() override {
        doString(L, R"lua(
            game = { hits = 0, calls = 0 }
            function game:onHit(n) self.hits = self.hits + n return self.hits end
            function game:touch() self.calls = self.calls + 1 end
            function game:fail(why) error(why) end
            function count(...) return select("#", ...) end
            function word() return "not a number" end
        )lua");
    }
    // Leaves the expression's single value on the stack, and popping it into the reference takes
    // it off again.
    Ref ref(const std::string& expression) {
        doString(L, "return " + expression, "=test", 1);
        return Ref::pop(L);
    }
};

TEST_F(BoundCallTest, CallsWithTheBoundSelfAndReadsOneTypedResult) {
    const BoundCall onHit(ref("game.onHit"), ref("game"));
    ASSERT_TRUE(onHit.valid());
    EXPECT_EQ(onHit.call<int>(2), 2);
    // The total goes from 2 to 5 because self is the same table in both calls.
    EXPECT_EQ(onHit.call<int>(3), 5);
    const BoundCall touch(ref("game.touch"), ref("game"));
    touch.call();
    touch.call<void>();
    EXPECT_EQ(eval<int>("game.calls"), 2);
    const BoundCall count(ref("count"));
    EXPECT_EQ(count.call<int>(), 0) << "no self: nothing goes first";
    EXPECT_EQ(count.call<int>(1, std::string("a"), 2.5, true), 4);
    // Lua promises a C caller only 20 free stack slots, so 300 arguments work only if room is
    // reserved first.
    EXPECT_EQ(count.callEach<int>(std::vector<int>(300, 7)), 300) << "a range reserves its room";
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(BoundCallTest, ErrorsThrowWithTheStackRestored) {
    const BoundCall fail(ref("game.fail"), ref("game"));
    lua_pushinteger(L, 99);  // the caller's own slot stays
    try {
        fail.call(std::string("boom"));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(e.message().find("boom"), std::string::npos) << e.message();
        EXPECT_NE(e.traceback().find("stack traceback:"), std::string::npos);
    }
    EXPECT_EQ(lua_gettop(L), 1);
    const BoundCall word(ref("word"));
    try {
        // The script function itself succeeds; the error comes from reading its string as an int,
        // and the stack must be restored on that path too.
        word.call<int>();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(e.message().find("bad script call result"), std::string::npos) << e.message();
    }
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 99);
    lua_settop(L, 0);
}

TEST_F(BoundCallTest, ABatchSharesOneHandler) {
    const BoundCall onHit(ref("game.onHit"), ref("game"));
    const BoundCall fail(ref("game.fail"), ref("game"));
    {
        // The scope keeps one error handler in a stack slot until it ends. Calls made with it
        // reuse that slot, and a failing call must not remove it.
        ErrorHandlerScope handler(L);
        EXPECT_EQ(lua_gettop(L), 1);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(onHit.callWith<int>(handler, 1), i);
        EXPECT_THROW(fail.callWith(handler, std::string("x")), Error);
        EXPECT_EQ(lua_gettop(L), 1) << "the handler stays for the next call";
        // The failed call added nothing to the hits, so the count goes on from 3 to 4.
        EXPECT_EQ(onHit.callWith<int>(handler, 1), 4);
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(BoundCallTest, AnUnboundOrClosedCallDoesNothing) {
    EXPECT_FALSE(BoundCall().valid());
    EXPECT_EQ(BoundCall().call<int>(1), 0);
    EXPECT_FALSE(BoundCall(ref("game")).valid()) << "a table is not a function";
    BoundCall onHit(ref("game.onHit"), ref("game"));
    // The bound call outlives its state here: it turns invalid, and calling it gives a default 0
    // instead of touching the closed state.
    state.close();
    EXPECT_FALSE(onHit.valid());
    EXPECT_EQ(onHit.call<int>(1), 0);
}

}  // namespace
}  // namespace orn::lua
