/*
 * Carries host calls into one attached script table by two routes. callMethod looks a function up
 * by name, or takes one given, and passes exactly the caller's arguments, whereas invoke goes
 * through bound methods that put the table first. Those bindings belong to the current table, so
 * attach and release drop them together with it.
 */
#include "core/script_table_slot.h"

namespace orn {

FunctionPtr ScriptTableSlot::getFunction(const std::string& methodName) const {
    return mScriptTable ? mScriptTable->getTableFunction(methodName) : nullptr;
}

CallResult ScriptTableSlot::callMethod(const std::string& methodName, const Values& parm) const {
    if (!mScriptTable) return std::nullopt;
    return callMethod(getFunction(methodName), parm);
}

CallResult ScriptTableSlot::callMethod(const FunctionPtr& function, const Values& parm) const {
    if (!function || !mScriptTable) return std::nullopt;
    return function->call(parm);
}

void ScriptTableSlot::invoke(const std::string& methodName, std::span<const Value> args) const {
    if (!mScriptTable || !mScriptTable->isValid()) return;
    auto it = mBoundMethods.find(methodName);
    if (it == mBoundMethods.end()) {
        BoundMethodPtr method = mScriptTable->bindMethod(methodName);
        if (!method->isBound()) return;
        it = mBoundMethods.emplace(methodName, std::move(method)).first;
    }
    it->second->invoke(args);
}

void ScriptTableSlot::attach(const TablePtr& table, bool callInit, const Value& owner, const Roles& roles) {
    if (mScriptTable) {
        // Runs while the old table is still attached and its back reference still set. If the
        // script raises here, the exception leaves attach with the old table in place and the new
        // one untouched.
        callSelf(roles.replaced);
        mScriptTable->setValue(roles.backReferenceKey, Value());
        // A detached table is no longer ours, also when nothing replaces it.
        mScriptTable.reset();
        mBoundMethods.clear();
    }
    if (!table) return;
    mScriptTable = table;
    mScriptTable->setValue(roles.backReferenceKey, owner);
    if (callInit) callSelf(roles.init);
}

void ScriptTableSlot::release(const std::string& method, const std::string& backReferenceKey) {
    if (!mScriptTable) return;
    // The table is let go even when `method` raises; the error still reaches the caller.
    auto letGo = [&] {
        // mScriptTable itself stays set, so hasScript() still answers true after a release.
        mScriptTable->setValue(backReferenceKey, Value());
        mScriptTable->clear();
        mBoundMethods.clear();
    };
    try {
        callSelf(method);
    } catch (...) {
        letGo();
        throw;
    }
    letGo();
}

}  // namespace orn
