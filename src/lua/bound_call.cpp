#include "lua/bound_call.h"

namespace orn::lua {

BoundCall::BoundCall(Ref function, Ref self) : function_(std::move(function)), self_(std::move(self)) {
    if (function_.type() != LUA_TFUNCTION) {
        function_.reset();
        return;
    }
    handler_ = errorHandlerIndex(function_.state());
    hasSelf_ = self_.valid();
}

void BoundCall::throwResultError(lua_State* L, int top, const ArgumentError& error) {
    std::string message = std::string("bad script call result (") + error.what() + ")";
    lua_settop(L, top);
    throw Error(std::move(message));
}

}  // namespace orn::lua
