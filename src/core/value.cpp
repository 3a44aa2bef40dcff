/*
 * Holds the parts of Value that live outside its header: the reference getters, the text form and
 * equality. They rest on kind() being the index of the variant's active alternative. A getter
 * asked for another kind gives an empty string or null pointer instead of throwing.
 */
#include "core/value.h"

#include <fmt/format.h>

#include "core/script_references.h"

namespace orn {

namespace {
template <class T>
const T& getOr(const auto& data) {
    // One constant per type for the whole program, so the reference returned on a mismatch never
    // dangles. A reference to a held value lasts only as long as that value stays in the variant.
    static const T empty{};
    const T* p = std::get_if<T>(&data);
    return p ? *p : empty;
}
}  // namespace

const std::string& Value::asString() const { return getOr<std::string>(mData); }
const TablePtr& Value::table() const { return getOr<TablePtr>(mData); }
const FunctionPtr& Value::function() const { return getOr<FunctionPtr>(mData); }
const ScriptValuePtr& Value::script() const { return getOr<ScriptValuePtr>(mData); }
const HostObjectPtr& Value::object() const { return getOr<HostObjectPtr>(mData); }

std::string Value::toString() const {
    switch (kind()) {
        case Kind::Nil:
            return "nil";
        case Kind::Bool:
            return asBool() ? "true" : "false";
        case Kind::Integer:
            return std::to_string(asInteger());
        case Kind::Number:
            return fmt::format("{}", asNumber());
        case Kind::String:
            return asString();
        case Kind::Table:
            return fmt::format("table: {}", static_cast<const void*>(table().get()));
        case Kind::Function:
            return fmt::format("function: {}", static_cast<const void*>(function().get()));
        case Kind::Script:
            return fmt::format("{}: {}", script()->kind() == IOrnScriptValue::Kind::Function ? "function" : "table",
                               static_cast<const void*>(script().get()));
        case Kind::Object:
            return fmt::format("object: {}", static_cast<const void*>(object().get()));
    }
    return {};
}

bool operator==(const Value& a, const Value& b) {
    // Two handles can stand for one script value, so comparing their pointers would miss equal
    // ones. Constructing a Value from a null pointer gives Nil, not Script.
    if (a.kind() == Value::Kind::Script && b.kind() == Value::Kind::Script) return a.script()->sameAs(*b.script());
    // The variant compares the alternative first: integer 1 and floating 1.0 are unequal.
    return a.mData == b.mData;
}

}  // namespace orn
