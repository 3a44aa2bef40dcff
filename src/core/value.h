#pragma once
// orn::Value is the host's "any value": what script calls take and return, what messages
// and callbacks carry. Host code never sees a Lua type; the script host converts at the edge.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/inline_vector.h"
#include "engine/host_object.h"

namespace orn {

class IOrnTable;
class IOrnFunction;
class IOrnScriptValue;
class Value;
// Most calls carry a handful of values: those stay off the heap.
using Values = InlineVector<Value, 4>;

using HostObjectPtr = std::shared_ptr<HostObject>;
using TablePtr = std::shared_ptr<IOrnTable>;
using FunctionPtr = std::shared_ptr<IOrnFunction>;
using ScriptValuePtr = std::shared_ptr<IOrnScriptValue>;

// A raw script value handed over as it is (a Lua table or function that the scripts
// passed): what getData() returns. The script host implements it; host code can only
// ask what it is and view it as a table or a function.
class IOrnScriptValue : public HostObject {
public:
    enum class Kind { Table, Function, Other };
    virtual Kind kind() const = 0;
    // A new table (function) handle over the same script value; null for another kind.
    virtual TablePtr toTable() const = 0;
    virtual FunctionPtr toFunction() const = 0;
    // Same script value (identity, not contents).
    virtual bool sameAs(const IOrnScriptValue& other) const = 0;
};

class Value {
public:
    enum class Kind { Nil, Bool, Integer, Number, String, Table, Function, Script, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : mData(b) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Value(I i) : mData(static_cast<int64_t>(i)) {}
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    Value(E e) : mData(static_cast<int64_t>(e)) {}
    Value(double d) : mData(d) {}
    Value(float f) : mData(static_cast<double>(f)) {}
    Value(std::string s) : mData(std::move(s)) {}
    Value(std::string_view s) : mData(std::string(s)) {}
    Value(const char* s) : mData(std::string(s)) {}
    // Any shared host object; tables, functions and raw script values get their own kinds.
    template <class T>
    Value(std::shared_ptr<T> p) : mData(fromPointer(std::move(p))) {}

    Kind kind() const { return static_cast<Kind>(mData.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isTable() const { return kind() == Kind::Table; }
    bool isFunction() const { return kind() == Kind::Function; }
    bool isScript() const { return kind() == Kind::Script; }
    bool isObject() const { return kind() == Kind::Object; }

    // The script truth rule: only nil and false are false.
    bool truthy() const { return !isNil() && !(isBool() && std::get<bool>(mData) == false); }
    bool asBool() const { return isBool() && std::get<bool>(mData); }
    // Numbers convert between integer and floating kinds (truncating toward zero); others give 0.
    int64_t asInteger() const {
        if (auto* i = std::get_if<int64_t>(&mData)) return *i;
        if (auto* d = std::get_if<double>(&mData)) return static_cast<int64_t>(*d);
        return 0;
    }
    double asNumber() const {
        if (auto* d = std::get_if<double>(&mData)) return *d;
        if (auto* i = std::get_if<int64_t>(&mData)) return static_cast<double>(*i);
        return 0.0;
    }
    // The string itself; empty for other kinds (use toString() for a text form).
    const std::string& asString() const;
    const TablePtr& table() const;
    const FunctionPtr& function() const;
    const ScriptValuePtr& script() const;
    const HostObjectPtr& object() const;
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return std::dynamic_pointer_cast<T>(object());
    }

    // Text form for logs and messages: "nil", "true", "12", "1.5", the string, or a kind tag.
    std::string toString() const;

    // Same kind and same contents; handles compare by identity.
    friend bool operator==(const Value& a, const Value& b);

private:
    using Data = std::variant<std::monostate, bool, int64_t, double, std::string, TablePtr, FunctionPtr, ScriptValuePtr,
                              HostObjectPtr>;

    // Names the alternative: converting to the variant here, where the interfaces are still
    // incomplete, would fix their convertibility for the whole program.
    template <class T>
    static Data fromPointer(std::shared_ptr<T> p) {
        if (!p) return {};
        if constexpr (std::is_base_of_v<IOrnTable, T>)
            return Data(std::in_place_type<TablePtr>, std::move(p));
        else if constexpr (std::is_base_of_v<IOrnFunction, T>)
            return Data(std::in_place_type<FunctionPtr>, std::move(p));
        else if constexpr (std::is_base_of_v<IOrnScriptValue, T>)
            return Data(std::in_place_type<ScriptValuePtr>, std::move(p));
        else
            return Data(std::in_place_type<HostObjectPtr>, std::move(p));
    }

    Data mData;
};

}  // namespace orn
