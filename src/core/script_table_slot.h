#pragma once
// The attached script table of a module or a behaviour, and the calls both make into it.
// Every method call passes the table's own data first (the script-call convention), so the
// script functions are written as methods of their table.

#include <span>
#include <string>
#include <unordered_map>

#include "core/script_references.h"

namespace orn {

class ScriptTableSlot {
public:
    // The method names and back-reference key that differ between modules and behaviours.
    struct Roles {
        const std::string& replaced;  // called on a table that a new one replaces
        const std::string& init;      // called on a new table when asked to
        const std::string& backReferenceKey;
    };

    bool hasScript() const { return mScriptTable != nullptr; }
    const TablePtr& getTable() const { return mScriptTable; }
    const Value& getData() const { return mScriptTable ? mScriptTable->getData() : kNoData; }
    FunctionPtr getFunction(const std::string& methodName) const;
    CallResult callMethod(const std::string& methodName, const Values& parm) const;
    CallResult callMethod(const FunctionPtr& function, const Values& parm) const;
    // Calls a method with the table first and then `args`, asking for no result. The method
    // is bound on first use and kept until the table is detached (a miss is looked up again).
    void invoke(const std::string& methodName, std::span<const Value> args = {}) const;
    // Calls a method with the table as the only argument.
    void callSelf(const std::string& methodName) const { invoke(methodName); }

    // Detaches the current table (its `replaced` method runs, its back reference is
    // cleared), then attaches `table` with `owner` as its back reference and runs `init`
    // when `callInit`. A null `table` only detaches.
    void attach(const TablePtr& table, bool callInit, const Value& owner, const Roles& roles);
    // Unregistration's release: `method` runs, the back reference goes, the table is cleared.
    void release(const std::string& method, const std::string& backReferenceKey);

    TablePtr mScriptTable;

private:
    static inline const Value kNoData;  // what getData() answers without a table
    mutable std::unordered_map<std::string, BoundMethodPtr> mBoundMethods;
};

}  // namespace orn
