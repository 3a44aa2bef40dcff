#pragma once

#include <string>

#include <gtest/gtest.h>

#include "lua/call.h"
#include "lua/ref.h"
#include "lua/stack.h"
#include "lua/state.h"

namespace orn::lua {

// A real Lua state per test; the test must leave the reference ledger as it found it.
class StateTest : public ::testing::Test {
protected:
    void TearDown() override {
        state.close();
        EXPECT_EQ(Ref::liveCount(), refsBefore) << "references leaked";
    }

    // The value of a Lua expression.
    template <class T>
    T eval(const std::string& expression) {
        doString(L, "return " + expression, "=test", 1);
        T value = Stack<T>::check(L, -1);
        lua_pop(L, 1);
        return value;
    }

    void run(const std::string& code) { doString(L, code, "=test"); }

    // The message of the error that running code raises ("" when it runs fine).
    std::string errorOf(const std::string& code) {
        try {
            run(code);
        } catch (const Error& e) {
            return e.message();
        }
        return "";
    }

    long refsBefore = Ref::liveCount();
    State state;
    lua_State* L = state.get();
};

}  // namespace orn::lua
