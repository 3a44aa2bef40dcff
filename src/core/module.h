#pragma once
// A registered object that carries a script table and forwards its lifecycle to the
// table's methods ("onInit", "onRemove", "onReset", "onMessage").

#include "core/object.h"
#include "core/script_table_owner.h"

namespace orn {

class OrnModule : public ScriptTableOwner<OrnObject> {
public:
    OrnModule() { mType |= _ObjectType_Module; }

    // The table must be attached to a registered module.
    void attachScript(const TablePtr& table, bool callawake) override;

    // A module does no per-frame script call.
    void onUpdate(float dtTime, float unscaleDtTime) override {}
    void onLateUpdate(float dtTime, float unscaleDtTime) override {}
    void onUnregister() override;
    void onReset() override;
    void onMessage(const Values& parms) override;
};

}  // namespace orn
