#pragma once
// The script host's batch for a loop of calls: the traceback handler pushed once onto the
// state's stack, popped when the loop ends.

#include <typeinfo>

#include "core/script_references.h"
#include "lua/bound_call.h"

namespace orn {

class LuaCallBatch final : public IOrnCallBatch {
public:
    // Room for a run's posted values and a call of theirs (see walkListeners) is reserved here.
    explicit LuaCallBatch(const lua::BoundCall& call) : LuaCallBatch(call.state(), call.handlerSlot()) {}
    // For the state L with its traceback handler at registry slot `handlerSlot`.
    LuaCallBatch(lua_State* L, int handlerSlot) : mHandler(L, handlerSlot, kRunRoom) {}

    // The handler for a call in state L; null when this batch belongs to another state.
    static const lua::ErrorHandlerScope* handlerFor(IOrnCallBatch* batch, lua_State* L) {
        // typeid, not dynamic_cast: this runs once per listener of a dispatch.
        if (!batch || typeid(*batch) != typeid(LuaCallBatch)) return nullptr;
        const auto* own = static_cast<const LuaCallBatch*>(batch);
        return own->mHandler.state() == L ? &own->mHandler : nullptr;
    }

    // Calls the listeners whose callback is a script function of this state without a delegate
    // or virtual call in between: the function, the bound table, the posted values and the
    // extras go straight onto the stack, and a boolean first result is read off it. What each
    // listener calls is kept beside the list and rebuilt when OrnCallbackChanges moved.
    size_t walkListeners(OrnEventList& list, size_t from, size_t count, std::span<const Value> parms) override;

    // A run of listeners pushes up to kBatchArguments posted values, then the function, its
    // bound values and the posted ones again for each call.
    static constexpr int kRunRoom = 3 * lua::kBatchArguments + 1;

private:
    lua::ErrorHandlerScope mHandler;
};

}  // namespace orn
