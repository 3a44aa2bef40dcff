#pragma once
// A script function held by the host. Copies of the handle share one registry reference,
// so handing out a new OrnFunction over a cached function costs no Lua work.

#include <memory>

#include "core/script_references.h"
#include "lua/bound_call.h"
#include "lua/ref.h"

namespace orn {

using SharedRef = std::shared_ptr<const lua::Ref>;

// The reference behind a raw script value or a table/function handle; null for others.
SharedRef referenceOf(const Value& value);

class OrnFunction : public IOrnFunction {
public:
    // `function` may be null or reference nil: the handle then calls nothing.
    explicit OrnFunction(SharedRef function = nullptr) : mScriptFunction(std::move(function)) {}
    // Over the raw Lua function in `function`, or the function of another handle.
    explicit OrnFunction(const Value& function);

    // Calls the function in protected mode with `p` and returns every value it returned;
    // nullopt when there is no function (or its state is closed). A script error reaches
    // the caller as orn::lua::Error with its traceback.
    CallResult call(const Values& p) override;
    // Through a typed call bound on first use; with a LuaCallBatch of the same state, its handler.
    std::optional<Value> callFirst(ArgParts parts, IOrnCallBatch* batch = nullptr) override;
    IOrnCallBatch* openCallBatch(OrnCallBatchRoom& room) override;
    // A LuaCoroutineRoutine of the function.
    std::shared_ptr<engine::RoutineSource> asRoutine(const Values& p) override;
    void clear() override {
        mScriptFunction.reset();
        mBound.reset();
        OrnCallbackChanges::note();
    }

    bool hasFunction() const { return mScriptFunction && mScriptFunction->valid(); }
    // The typed call over the function, bound on first use; null when there is no function,
    // it is not one, or its state closed.
    const lua::BoundCall* boundCall();
    const SharedRef& reference() const { return mScriptFunction; }

private:
    SharedRef mScriptFunction;
    lua::BoundCall mBound;  // over mScriptFunction, made by the first callFirst
};

}  // namespace orn
