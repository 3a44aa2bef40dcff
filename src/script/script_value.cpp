/*
 * Wraps a shared Lua reference and classifies it once, at construction. toTable and toFunction
 * then give a new wrapper over the same reference, or null when the kind differs.
 */
#include "script/script_value.h"

#include "script/table.h"

namespace orn {

namespace {
IOrnScriptValue::Kind kindOf(const lua::Ref& ref) {
    switch (ref.type()) {
        case LUA_TTABLE:
            return IOrnScriptValue::Kind::Table;
        case LUA_TFUNCTION:
            return IOrnScriptValue::Kind::Function;
        default:
            return IOrnScriptValue::Kind::Other;
    }
}
}  // namespace

// mKind reads the member, not the moved-from parameter, which relies on mValue being declared
// first.
LuaScriptValue::LuaScriptValue(SharedRef value)
    : mValue(std::move(value)), mKind(mValue ? kindOf(*mValue) : Kind::Other) {}

TablePtr LuaScriptValue::toTable() const { return mKind == Kind::Table ? std::make_shared<OrnTable>(mValue) : nullptr; }

FunctionPtr LuaScriptValue::toFunction() const {
    return mKind == Kind::Function ? std::make_shared<OrnFunction>(mValue) : nullptr;
}

// Identity by raw comparison, so no __eq metamethod runs; references from different states are
// unequal.
bool LuaScriptValue::sameAs(const IOrnScriptValue& other) const {
    auto* lua = dynamic_cast<const LuaScriptValue*>(&other);
    if (!lua || !mValue || !lua->mValue) return false;
    lua_State* L = mValue->state();
    if (!L || L != lua->mValue->state()) return false;
    mValue->push(L);
    lua->mValue->push(L);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

}  // namespace orn
