/*
 * Forwards calls to the bound Lua function, with or without reading back a result.
 */
#include "script/bound_method.h"

#include "script/value_stack.h"

namespace orn {

void OrnBoundMethod::invoke(std::span<const Value> args) { mCall.callEach(args); }

Value OrnBoundMethod::invokeForResult(std::span<const Value> args) { return mCall.callEach<Value>(args); }

}  // namespace orn
