#pragma once
// A registered object that carries a script table and forwards its lifecycle to the
// table's methods ("onInit", "onRemove", "onReset", "onMessage").

#include <string>

#include "core/object.h"
#include "core/script_table_slot.h"

namespace orn {

class IOrnModule {
public:
    virtual ~IOrnModule() = default;
    virtual bool hasScript() const = 0;
    virtual void attachScript(const TablePtr& table, bool callawake) = 0;
    virtual CallResult callMethod(const std::string& methodName, const Values& parm) = 0;
    virtual CallResult callMethod(const FunctionPtr& functiton, const Values& parm) = 0;
    virtual FunctionPtr getFunction(const std::string& methodName) = 0;
    virtual TablePtr getTable() const = 0;
    // The raw script value behind the table, or nil.
    virtual Value getData() const = 0;
};

class OrnModule : public OrnObject, public IOrnModule {
public:
    OrnModule() { mType |= _ObjectType_Module; }

    bool hasScript() const final { return mScript.hasScript(); }
    // The table must be attached to a registered module.
    void attachScript(const TablePtr& table, bool callawake) override;
    CallResult callMethod(const std::string& methodName, const Values& parm) final {
        return mScript.callMethod(methodName, parm);
    }
    CallResult callMethod(const FunctionPtr& functiton, const Values& parm) final {
        return mScript.callMethod(functiton, parm);
    }
    FunctionPtr getFunction(const std::string& methodName) final { return mScript.getFunction(methodName); }
    TablePtr getTable() const override { return mScript.getTable(); }
    Value getData() const override { return mScript.getData(); }

    // A module does no per-frame script call.
    void onUpdate(float dtTime, float unscaleDtTime) override {}
    void onLateUpdate(float dtTime, float unscaleDtTime) override {}
    void onUnregister() override;
    void onReset() override;
    void onMessage(const Values& parms) override;

protected:
    ScriptTableSlot mScript;
};

}  // namespace orn
