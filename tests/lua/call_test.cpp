/*
 * Checks how errors cross the border between C++ and Lua in both directions. The fixture registers
 * a global Host class whose functions throw, raise a Lua error or call back into a script
 * function. Exceptions thrown under a script call come out as Lua errors that pcall can catch,
 * while script errors under a host call come out as Error with a message and a traceback. Nested
 * calls go through both conversions in turn.
 */
#include <stdexcept>
#include <string>

#include "lua/static_class_builder.h"
#include "state_fixture.h"

namespace orn::lua {
namespace {

class CallTest : public StateTest {
protected:
    void SetUp() override {
        StaticClassBuilder(L, "", "Host")
            .staticMethod("fail", [](const std::string& why) -> int { throw std::runtime_error(why); })
            .staticMethod("failOdd", [] { throw 42; })
            .staticMethod("callBack",
                          [this](const std::string& name) {
                              // Asks for one result and leaves it on the stack, so it is copied
                              // into a C++ string before the pop.
                              callGlobal(L, name, 1);
                              std::string result = Stack<std::string>::check(L, -1);
                              lua_pop(L, 1);
                              return result;
                          })
            .function("raw", [](lua_State* L) { return luaL_error(L, "raw glue failed with %d", 7); });
    }
};

TEST_F(CallTest, CppExceptionsBecomeLuaErrorsAndTheStateStaysUsable) {
    // Called straight from pcall, there is no script line to prefix.
    EXPECT_EQ(eval<std::string>("select(2, pcall(Host.fail, 'broken'))"), "broken");
    // The assignment to a local keeps this from being a tail call. With a plain return, Lua would
    // drop the calling frame and with it the "test:1:" position.
    EXPECT_EQ(eval<std::string>("select(2, pcall(function() local x = Host.failOdd() end))"),
              "test:1: unknown C++ exception");
    // Hand-written glue raising a Lua error itself passes through unchanged.
    EXPECT_EQ(eval<std::string>("select(2, pcall(function() local x = Host.raw() end))"),
              "test:1: raw glue failed with 7");
    EXPECT_EQ(errorOf("Host.fail('from the top')"), "test:1: from the top");
    EXPECT_EQ(eval<int>("1 + 1"), 2);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CallTest, ScriptErrorsReachTheHostWithATraceback) {
    loadBuffer(L, "function inner() error('deep trouble') end\nfunction outer() inner() end", "@game/logic.lua");
    // Running the chunk is what defines the two functions; loading only compiles it.
    pcall(L, 0, 0);
    try {
        callGlobal(L, "outer", 0);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "game/logic.lua:1: deep trouble");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(e.traceback().rfind("stack traceback:", 0), 0u);
        EXPECT_NE(e.traceback().find("game/logic.lua:1: in function 'inner'"), std::string::npos) << e.traceback();
        EXPECT_NE(e.traceback().find("game/logic.lua:2:"), std::string::npos) << e.traceback();
        EXPECT_NE(std::string(e.what()).find("deep trouble\nstack traceback:"), std::string::npos);
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CallTest, ErrorsAcrossNestedHostAndScriptCalls) {
    // The error value is a table without a string form, so the host has to supply a message of its
    // own.
    run("function good() return 'fine' end function bad() error({code = 1}) end");
    EXPECT_EQ(eval<std::string>("Host.callBack('good')"), "fine");
    // The inner failure surfaces as a Lua error in the outer script, then as Error in the host.
    std::string message = errorOf("Host.callBack('bad')");
    EXPECT_NE(message.find("(error object is a table value)"), std::string::npos) << message;
    EXPECT_NE(errorOf("Host.callBack('missing')").find("'missing' is not a function"), std::string::npos);
}

TEST_F(CallTest, BadChunksAndCallsGiveErrors) {
    try {
        doString(L, "this is not lua", "=broken");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(e.message().find("broken:1:"), std::string::npos) << e.message();
        // A chunk that doesn't compile never runs, so there are no frames to trace.
        EXPECT_TRUE(e.traceback().empty());
    }
    EXPECT_THROW(callGlobal(L, "no.such.path", 0), Error);
    run("values = {}");
    EXPECT_THROW(callGlobal(L, "values", 0), Error);
    run("function sum(a, b) return a + b, 'done' end");
    // With LUA_MULTRET the call returns how many results it left: 5.5 at index 1 and 'done' at 2.
    // They stay on the stack until the caller clears it.
    EXPECT_EQ(callGlobal(L, "sum", LUA_MULTRET, 2, 3.5), 2);
    EXPECT_EQ(Stack<double>::check(L, 1), 5.5);
    lua_settop(L, 0);
}

}  // namespace
}  // namespace orn::lua
