#pragma once
// A raw Lua table or function that the scripts handed to the host as it is.

#include "core/value.h"
#include "script/function.h"

namespace orn {

class LuaScriptValue : public IOrnScriptValue {
public:
    explicit LuaScriptValue(SharedRef value);

    Kind kind() const override { return mKind; }
    TablePtr toTable() const override;
    FunctionPtr toFunction() const override;
    bool sameAs(const IOrnScriptValue& other) const override;

    const SharedRef& reference() const { return mValue; }

private:
    SharedRef mValue;
    Kind mKind;
};

}  // namespace orn
