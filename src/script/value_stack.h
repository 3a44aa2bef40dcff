#pragma once
// How host values cross the Lua stack. Raw script values (the Lua tables and functions the
// scripts pass) go back as themselves; table and function handles (OrnTable, OrnFunction)
// and every other host object travel as userdata of their registered class. Lua numbers
// with an integral value arrive as integers, others as numbers.

#include <cmath>

#include "core/script_references.h"
#include "lua/int64.h"
#include "lua/stack.h"

namespace orn {

// The rest of a call's arguments, from its slot to the top (a variable argument list).
struct ScriptArgs {
    Values values;
};

void pushValue(lua_State* L, const Value& value);
Value valueAt(lua_State* L, int idx);
// A Lua number as a value: an integer when it has an integral value that a double holds exactly.
inline Value numberValue(double d) {
    // In range first (NaN is not): only then is the conversion defined. One round trip
    // through int64 is cheaper than std::trunc without SSE4.1.
    if (std::fabs(d) <= double(lua::kMaxExactInteger)) {
        const auto i = static_cast<int64_t>(d);
        if (static_cast<double>(i) == d) return Value(i);
    }
    return Value(d);
}
// The values from stack slot `from` to the top.
Values valuesFrom(lua_State* L, int from);

}  // namespace orn

namespace orn::lua {

template <>
struct Stack<Value> {
    // Numbers and booleans inline: they are what the hot calls (posts, bound methods) pass most.
    static void push(lua_State* L, const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Integer:
                pushInt64(L, v.asInteger());
                return;
            case Value::Kind::Number:
                lua_pushnumber(L, v.asNumber());
                return;
            case Value::Kind::Bool:
                lua_pushboolean(L, v.asBool());
                return;
            default:
                pushValue(L, v);
        }
    }
    static Value check(lua_State* L, int idx) {
        switch (lua_type(L, idx)) {
            case LUA_TNUMBER:
                return numberValue(lua_tonumber(L, idx));
            case LUA_TBOOLEAN:
                return Value(lua_toboolean(L, idx) != 0);
            default:
                return valueAt(L, idx);
        }
    }
    static bool is(lua_State*, int) { return true; }
    static std::string name() { return "any"; }
};

template <>
struct Stack<ScriptArgs> {
    static ScriptArgs check(lua_State* L, int idx) { return {valuesFrom(L, idx)}; }
    static bool is(lua_State*, int) { return true; }
    static std::string name() { return "..."; }
};

// An array of values travels as a Lua array table (nil for an empty optional list).
template <>
struct Stack<Values> {
    static void push(lua_State* L, const Values& v);
    static Values check(lua_State* L, int idx);
    static bool is(lua_State* L, int idx) { return lua_istable(L, idx) || lua_isnoneornil(L, idx); }
    static std::string name() { return "table of values"; }
};

// A table argument: an OrnTable userdata, or a raw Lua table that gets a new OrnTable.
template <>
struct Stack<TablePtr> {
    static void push(lua_State* L, const TablePtr& t) { pushValue(L, Value(t)); }
    static TablePtr check(lua_State* L, int idx);
    static bool is(lua_State* L, int idx);
    static std::string name() { return "OrnTable"; }
};

// A function argument: an OrnFunction userdata, or a raw Lua function that gets a new OrnFunction.
template <>
struct Stack<FunctionPtr> {
    static void push(lua_State* L, const FunctionPtr& f) { pushValue(L, Value(f)); }
    static FunctionPtr check(lua_State* L, int idx);
    static bool is(lua_State* L, int idx);
    static std::string name() { return "OrnFunction"; }
};

// Results of a script call, or an optional argument list: nil for none, else an array.
template <>
struct Stack<CallResult> {
    static void push(lua_State* L, const CallResult& r) {
        if (r)
            Stack<Values>::push(L, *r);
        else
            lua_pushnil(L);
    }
    static CallResult check(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return std::nullopt;
        return Stack<Values>::check(L, idx);
    }
    static bool is(lua_State* L, int idx) { return Stack<Values>::is(L, idx); }
    static std::string name() { return "table of values?"; }
};

}  // namespace orn::lua
