#pragma once
// The module operations over an attached script table, shared by the registered module
// and the behaviour component: both are an IOrnModule over a ScriptTableSlot.

#include <string>

#include "core/module_interface.h"
#include "core/script_table_slot.h"

namespace orn {

template <class Base>
class ScriptTableOwner : public Base, public IOrnModule {
public:
    bool hasScript() const final { return mScriptSlot.hasScript(); }
    CallResult callMethod(const std::string& methodName, const Values& parm) final {
        return mScriptSlot.callMethod(methodName, parm);
    }
    CallResult callMethod(const FunctionPtr& functiton, const Values& parm) final {
        return mScriptSlot.callMethod(functiton, parm);
    }
    FunctionPtr getFunction(const std::string& methodName) final { return mScriptSlot.getFunction(methodName); }
    TablePtr getTable() const override { return mScriptSlot.getTable(); }
    const Value& getData() const override { return mScriptSlot.getData(); }

protected:
    ScriptTableSlot mScriptSlot;
};

}  // namespace orn
