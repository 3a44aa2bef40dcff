#pragma once
// The argument of a message, an invoke or a routine as the host passes it: any script value.

#include <utility>

#include "core/value.h"
#include "engine/scene/message_argument.h"

namespace orn {

class ValueArgument final : public engine::MessageArgument {
public:
    explicit ValueArgument(Value value) : mValue(std::move(value)) {}
    const Value& value() const { return mValue; }
    const std::string* text() const override { return mValue.isString() ? &mValue.asString() : nullptr; }

    // The script value behind any argument: the value itself, a text, or nil for none.
    static Value of(const engine::MessageArgument* argument) {
        if (!argument) return Value();
        if (auto* held = dynamic_cast<const ValueArgument*>(argument)) return held->value();
        const std::string* text = argument->text();
        return text ? Value(*text) : Value();
    }

private:
    Value mValue;
};

}  // namespace orn
