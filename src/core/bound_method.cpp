// The generic bound method: for tables that are not script tables (host maps, test fakes).

#include "core/script_references.h"

namespace orn {

namespace {

// Holds the function and its self value together, so a caller passes only the call's own
// arguments. A null function is allowed: calls then do nothing and give an empty Value.
class FunctionBoundMethod final : public IOrnBoundMethod {
public:
    FunctionBoundMethod(FunctionPtr function, Value self) : mFunction(std::move(function)), mSelf(std::move(self)) {}

    bool isBound() const override { return mFunction != nullptr; }
    void invoke(std::span<const Value> args) override { call(args); }
    Value invokeForResult(std::span<const Value> args) override {
        CallResult results = call(args);
        return results && !results->empty() ? results->front() : Value();
    }

private:
    // Builds a fresh list for each call with self in front: arguments (3, 4) reach the function as
    // (self, 3, 4).
    CallResult call(std::span<const Value> args) {
        if (!mFunction) return std::nullopt;
        Values all;
        all.reserve(args.size() + 1);
        all.push_back(mSelf);
        all.insert(all.end(), args.begin(), args.end());
        return mFunction->call(all);
    }

    FunctionPtr mFunction;
    Value mSelf;
};

}  // namespace

// The function is looked up once, here; a method replaced in the table later is not noticed. The
// result is never null, so ask isBound whether the method was found.
BoundMethodPtr IOrnTable::bindMethod(const std::string& funcName) {
    return std::make_shared<FunctionBoundMethod>(getTableFunction(funcName), getData());
}

}  // namespace orn
