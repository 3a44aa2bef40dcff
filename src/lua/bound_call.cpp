/*
 * Does the bind-time work once, so later calls need only registry reads.
 */
#include "lua/bound_call.h"

namespace orn::lua {

BoundCall::BoundCall(Ref function, Ref self) : function_(std::move(function)), self_(std::move(self)) {
    if (function_.type() != LUA_TFUNCTION) {
        // A non-function leaves the object unbound: valid() is false and handler_ stays LUA_NOREF.
        function_.reset();
        return;
    }
    handler_ = errorHandlerIndex(function_.state());
    hasSelf_ = self_.valid();
}

void BoundCall::throwResultError(const ArgumentError& error) {
    throw Error(std::string("bad script call result (") + error.what() + ")");
}

}  // namespace orn::lua
