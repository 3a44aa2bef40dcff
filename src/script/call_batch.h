#pragma once
// The script host's batch for a loop of calls: the traceback handler pushed once onto the
// state's stack, popped when the loop ends.

#include "core/script_references.h"
#include "lua/bound_call.h"

namespace orn {

class LuaCallBatch final : public IOrnCallBatch {
public:
    explicit LuaCallBatch(lua_State* L) : mHandler(L) {}

    // The handler for a call in state L; null when this batch belongs to another state.
    static const lua::ErrorHandlerScope* handlerFor(IOrnCallBatch* batch, lua_State* L) {
        auto* own = dynamic_cast<LuaCallBatch*>(batch);
        return own && own->mHandler.state() == L ? &own->mHandler : nullptr;
    }

private:
    lua::ErrorHandlerScope mHandler;
};

}  // namespace orn
