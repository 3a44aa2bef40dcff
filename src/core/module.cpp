/*
 * Ties a script table to the module's registration: attaching needs a registered module, resets
 * and messages are forwarded through mScriptSlot, and unregistering releases the table.
 */
#include "core/module.h"

#include "core/config.h"
#include "core/log.h"

namespace orn {

void OrnModule::attachScript(const TablePtr& table, bool callawake) {
    if (!isRegister()) {
        OrnLog::LogError("initScript错误!! 对象未注册!!!", OrnLog::LogType::Script);
        return;
    }
    // shared_from_this() needs a shared_ptr that already owns the module.
    mScriptSlot.attach(
        table, callawake, Value(shared_from_this()),
        {OrnConfig_Script::_onRemove_ref_, OrnConfig_Script::_onInit_ref_, OrnConfig::_SCRIPT_CONTAINER_NAME_});
    if (table && OrnConfig::isDebug) OrnLog::Log(getName() + "-- > Script Init Done", OrnLog::LogType::Script);
}

void OrnModule::onUnregister() {
    OrnObject::onUnregister();
    // The base call has already marked the module removed, so sSendMessage skips it during this
    // release.
    mScriptSlot.release(OrnConfig_Script::_onRemove_ref_, OrnConfig::_SCRIPT_CONTAINER_NAME_);
}

void OrnModule::onReset() { mScriptSlot.callSelf(OrnConfig_Script::_onReset_ref_); }

void OrnModule::onMessage(const Values& parms) { mScriptSlot.invoke(OrnConfig_Script::_onMessage_ref_, parms); }

}  // namespace orn
