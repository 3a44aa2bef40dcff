#pragma once
// What a script-backed object offers: an attached script table and calls into its methods.

#include <string>

#include "core/script_references.h"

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
    virtual const Value& getData() const = 0;
};

}  // namespace orn
