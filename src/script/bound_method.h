#pragma once
// A script table's method bound straight to its Lua function (IOrnBoundMethod for the core).

#include "core/script_references.h"
#include "lua/bound_call.h"

namespace orn {

class OrnBoundMethod final : public IOrnBoundMethod {
public:
    explicit OrnBoundMethod(lua::BoundCall call) : mCall(std::move(call)) {}

    bool isBound() const override { return mCall.valid(); }
    void invoke(std::span<const Value> args) override;
    Value invokeForResult(std::span<const Value> args) override;

private:
    lua::BoundCall mCall;
};

}  // namespace orn
