/*
 * Steps a Lua coroutine on behalf of the engine. at() and of() wrap a thread in a lua::Ref, and
 * of() also parks the call's arguments on the thread's own stack. moveNext() holds back until the
 * resume time, resumes the thread once and turns what it yielded into the next wait. A return or
 * an error drops the reference, after which moveNext() answers false.
 */
#include "script/coroutine_routine.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/time.h"
#include "lua/call.h"
#include "lua/error.h"
#include "lua/stack_guard.h"
#include "lua/stack_room.h"
#include "script/value_stack.h"

namespace orn {

namespace {
// Sums of float frame times drift below the exact resume time.
constexpr double kTimeSlack = 1e-6;
}  // namespace

bool LuaCoroutineRoutine::isRoutine(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TTHREAD || lua_type(L, idx) == LUA_TFUNCTION;
}

lua_State* LuaCoroutineRoutine::newCoroutine(lua_State* L, int idx) {
    // Made absolute first, since the thread pushed below would shift a negative index: with five
    // values on the stack, -1 becomes 5.
    idx = idx < 0 ? lua_gettop(L) + idx + 1 : idx;
    lua::reserveStack(L, 1);
    lua_State* co = lua_newthread(L);
    lua::reserveStack(co, 1);
    lua_pushvalue(L, idx);
    lua_xmove(L, co, 1);
    return co;
}

std::shared_ptr<LuaCoroutineRoutine> LuaCoroutineRoutine::at(lua_State* L, int idx) {
    // Read before any thread is made, so a routine made from a function is known by the function's
    // address, not the thread's.
    const void* identity = lua_topointer(L, idx);
    if (lua_type(L, idx) == LUA_TTHREAD)
        return std::shared_ptr<LuaCoroutineRoutine>(new LuaCoroutineRoutine(lua::Ref(L, idx), identity, 0));
    if (lua_type(L, idx) != LUA_TFUNCTION) throw std::invalid_argument("a routine is a coroutine or a function");
    newCoroutine(L, idx);
    return std::shared_ptr<LuaCoroutineRoutine>(new LuaCoroutineRoutine(lua::Ref::pop(L), identity, 0));
}

std::shared_ptr<LuaCoroutineRoutine> LuaCoroutineRoutine::of(const lua::Ref& function, const Values& args) {
    lua_State* L = function.state();
    if (!L || function.type() != LUA_TFUNCTION) return nullptr;
    lua::StackGuard guard(L);
    lua::reserveStack(L, 1);
    function.push(L);
    lua_State* co = newCoroutine(L, -1);
    lua::reserveStack(co, static_cast<int>(args.size()));
    for (const Value& v : args) pushValue(co, v);
    // Here the thread itself is the identity, unlike in at(), so two routines of one function stay
    // distinct.
    const void* identity = lua_topointer(L, -1);
    return std::shared_ptr<LuaCoroutineRoutine>(
        new LuaCoroutineRoutine(lua::Ref(L, -1), identity, static_cast<int>(args.size())));
}

bool LuaCoroutineRoutine::moveNext() {
    if (!mThread.valid()) return false;  // ended, or its state was closed
    if (engine::Time::time() + kTimeSlack < mResumeAt) return true;
    lua_State* L = mThread.state();
    lua::StackGuard guard(L);
    lua::reserveStack(L, 1);
    mThread.push(L);
    lua_State* co = lua_tothread(L, -1);
    const int status = lua_status(co);
    // Status 0 fits both a coroutine not yet started and one that has returned; the function still
    // on its stack marks the first.
    const bool fresh = status == 0 && lua_gettop(co) > 0;
    if (status != LUA_YIELD && !fresh) {  // finished or failed elsewhere
        mThread.reset();
        return false;
    }
    const int args = mPendingArgs;
    mPendingArgs = 0;
    const int result = lua::protectedResume(co, fresh ? args : 0);
    if (result == LUA_YIELD) {
        const double wait = lua_gettop(co) > 0 && lua_type(co, 1) == LUA_TNUMBER ? lua_tonumber(co, 1) : 0;
        // A 0.5 yielded at time 10 gives 10.5. Zero, negative, infinite and NaN waits give 0, so
        // the next step resumes at once.
        mResumeAt = std::isfinite(wait) && wait > 0 ? engine::Time::time() + wait : 0;
        lua_settop(co, 0);
        return true;
    }
    if (result != 0) fail(L, co);
    // Status 0 over an empty stack is what tells another routine on this same coroutine that it
    // has ended.
    lua_settop(co, 0);
    mThread.reset();
    return false;
}

void LuaCoroutineRoutine::fail(lua_State* L, lua_State* co) {
    const char* text = lua_tostring(co, -1);
    std::string message = text ? text : "(error object is not a string)";
    std::string traceback;
    // debug.traceback(co) while the failed coroutine still holds its stack.
    lua::reserveStack(L, 3);
    lua::pushRawGlobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_pushliteral(L, "traceback");
        lua_rawget(L, -2);
        lua_pushvalue(L, -3);  // the coroutine, pushed by moveNext
        // When debug.traceback is absent or fails, the script's error still goes out, with an
        // empty traceback.
        if (lua_isfunction(L, -2) && lua::protectedCall(L, 1, 1, 0) == 0 && lua_isstring(L, -1))
            traceback = lua_tostring(L, -1);
    }
    // Dropped before the throw, so a later moveNext() returns false instead of resuming a failed
    // coroutine.
    mThread.reset();
    throw lua::Error(message, traceback);
}

}  // namespace orn
