#include "script/function.h"

#include "lua/call.h"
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
    if (mScriptFunction && mScriptFunction->type() != LUA_TFUNCTION) mScriptFunction.reset();
}

CallResult OrnFunction::call(const Values& p) {
    if (!hasFunction()) return std::nullopt;
    lua_State* L = mScriptFunction->state();
    const int base = lua_gettop(L);
    lua::pushErrorHandler(L);  // at base + 1; the results land above it
    mScriptFunction->push(L);
    for (const auto& v : p) pushValue(L, v);
    lua::pcallWithHandler(L, static_cast<int>(p.size()), LUA_MULTRET, base + 1);
    Values results = valuesFrom(L, base + 2);
    lua_settop(L, base);
    return results;
}

}  // namespace orn
