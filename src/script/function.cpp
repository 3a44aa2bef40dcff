/*
 * Lets the host call a script function through a shared reference. call() pushes the arguments and
 * collects the whole result list, while callFirst() goes through a typed call that boundCall()
 * makes once and keeps in mBound. openCallBatch() prepares a handler that a loop of callFirst()
 * calls can share, and asRoutine() runs the function as a coroutine instead.
 */
#include "script/function.h"

#include "lua/call.h"
#include "lua/stack_guard.h"
#include "lua/stack_room.h"
#include "script/call_batch.h"
#include "script/coroutine_routine.h"
#include "script/script_value.h"
#include "script/table.h"
#include "script/value_stack.h"

namespace orn {

SharedRef referenceOf(const Value& value) {
    if (auto* raw = dynamic_cast<LuaScriptValue*>(value.script().get())) return raw->reference();
    if (auto* fn = dynamic_cast<OrnFunction*>(value.function().get())) return fn->reference();
    if (auto* table = dynamic_cast<OrnTable*>(value.table().get())) return table->reference();
    return nullptr;
}

OrnFunction::OrnFunction(const Value& function) : OrnFunction(referenceOf(function)) {
    // A table handle also yields a reference; dropping it here makes call() return nullopt rather
    // than try to call a table.
    if (mScriptFunction && mScriptFunction->type() != LUA_TFUNCTION) mScriptFunction.reset();
}

CallResult OrnFunction::call(const Values& p) {
    if (!hasFunction()) return std::nullopt;
    lua_State* L = mScriptFunction->state();
    lua::StackGuard guard(L);
    // With 4 values already on the stack the handler sits at 5 and the function at 6, so the
    // results start at 6.
    const int handler = guard.top() + 1;  // the results land above it
    lua::reserveStack(L, static_cast<int>(p.size()));
    lua::pushErrorHandler(L);
    mScriptFunction->push(L);
    for (const auto& v : p) pushValue(L, v);
    lua::pcallWithHandler(L, static_cast<int>(p.size()), LUA_MULTRET, handler);
    return valuesFrom(L, handler + 1);
}

const lua::BoundCall* OrnFunction::boundCall() {
    if (mBound.state()) return &mBound;  // no state until bound, and once it closed
    if (!hasFunction()) return nullptr;
    mBound = lua::BoundCall(*mScriptFunction);
    return mBound.valid() ? &mBound : nullptr;
}

std::optional<Value> OrnFunction::callFirst(ArgParts parts, IOrnCallBatch* batch) {
    const lua::BoundCall* bound = boundCall();
    if (!bound) {
        if (!hasFunction()) return std::nullopt;
        return IOrnFunction::callFirst(parts, batch);  // not a function: fails as call() does
    }
    return bound->callFirstOfParts<Value>(LuaCallBatch::handlerFor(batch, bound->state()), parts);
}

IOrnCallBatch* OrnFunction::openCallBatch(OrnCallBatchRoom& room) {
    static_assert(sizeof(LuaCallBatch) <= sizeof(room.bytes) && alignof(LuaCallBatch) <= alignof(OrnCallBatchRoom));
    const lua::BoundCall* bound = boundCall();
    // Built inside the caller's room, so the batch must not outlive it or be passed to delete.
    // Null leaves the caller without a batch, which callFirst() accepts.
    return bound ? new (room.bytes) LuaCallBatch(*bound) : nullptr;
}

std::shared_ptr<engine::RoutineSource> OrnFunction::asRoutine(const Values& p) {
    if (!hasFunction()) return nullptr;
    return LuaCoroutineRoutine::of(*mScriptFunction, p);
}

}  // namespace orn
