/*
 * Converts in both directions by switching on the value's kind or the slot's Lua type. Outbound,
 * each kind puts one value on the stack, with nil standing in for a script value that holds no raw
 * Lua reference. Inbound, tables and functions are kept as shared references, and userdata is
 * sorted into boxed integers, table or function handles, and other host objects. Lists are built
 * from the single-value conversions, while the handle checks at the end also accept a raw table or
 * function and wrap it.
 */
#include "script/value_stack.h"

#include <cmath>

#include "lua/object.h"
#include "lua/stack_room.h"
#include "script/function.h"
#include "script/script_value.h"
#include "script/table.h"

namespace orn {

namespace {

SharedRef shareRef(lua_State* L, int idx) { return std::make_shared<const lua::Ref>(L, idx); }

// A handle that stands for a raw script value goes back to Lua as that value.
// (A type check rather than a cast: this runs for the self argument of every method call.)
bool pushScriptReference(lua_State* L, const Value& v) {
    const IOrnScriptValue* value = v.script().get();
    // The exact class is required, which is what the static_cast below relies on; anything else is
    // pushed as nil by pushValue().
    if (!value || typeid(*value) != typeid(LuaScriptValue)) return false;
    static_cast<const LuaScriptValue*>(value)->reference()->push(L);
    return true;
}

HostObjectPtr hostObjectAt(lua_State* L, int idx) {
    lua::ObjectBox* box = lua::ObjectBox::at(L, idx);
    if (!box || !box->cls) return nullptr;
    void* object = box->cls->cast(box->object, lua::classInfo<HostObject>);
    if (!object) return nullptr;
    // Shares the box's ownership while pointing at the HostObject part, whose address may differ
    // from box->object.
    return HostObjectPtr(box->owner, static_cast<HostObject*>(object));
}

}  // namespace

void pushValue(lua_State* L, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Nil:
            lua_pushnil(L);
            return;
        case Value::Kind::Bool:
            lua_pushboolean(L, v.asBool());
            return;
        case Value::Kind::Integer:
            lua::Stack<int64_t>::push(L, v.asInteger());
            return;
        case Value::Kind::Number:
            lua_pushnumber(L, v.asNumber());
            return;
        case Value::Kind::String:
            // The explicit length keeps zero bytes inside the string, where a C-string push would
            // stop at the first.
            lua_pushlstring(L, v.asString().data(), v.asString().size());
            return;
        case Value::Kind::Script:
            if (!pushScriptReference(L, v)) lua_pushnil(L);
            return;
        case Value::Kind::Table:
            lua::Stack<HostObjectPtr>::push(L, v.table());
            return;
        case Value::Kind::Function:
            lua::Stack<HostObjectPtr>::push(L, v.function());
            return;
        case Value::Kind::Object:
            lua::Stack<HostObjectPtr>::push(L, v.object());
            return;
    }
}

Value valueAt(lua_State* L, int idx) {
    idx = lua::absoluteIndex(L, idx);
    switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return Value();
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L, idx) != 0);
        case LUA_TNUMBER:
            return numberValue(lua_tonumber(L, idx));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            return Value(std::string(s, n));
        }
        case LUA_TTABLE:
        case LUA_TFUNCTION:
            return Value(std::make_shared<LuaScriptValue>(shareRef(L, idx)));
        case LUA_TUSERDATA: {
            if (auto box = lua::int64BoxAt(L, idx)) {
                // The box can exceed int64: 2^63, one past INT64_MAX, becomes the number
                // 9223372036854775808.0, while INT64_MAX itself stays an integer.
                if (*box >= INT64_MIN && *box <= INT64_MAX) return Value(int64_t(*box));
                return Value(double(*box));  // beyond int64: the nearest number
            }
            // A table or function handle counts as the table or function it holds.
            HostObjectPtr object = hostObjectAt(L, idx);
            // Handles are tried before the plain object so that they keep their Table or Function
            // kind.
            if (auto table = std::dynamic_pointer_cast<IOrnTable>(object)) return Value(std::move(table));
            if (auto function = std::dynamic_pointer_cast<IOrnFunction>(object)) return Value(std::move(function));
            return Value(std::move(object));
        }
        default:
            return Value();  // threads and light userdata do not cross
    }
}

Values valuesFrom(lua_State* L, int from) {
    Values out;
    int top = lua_gettop(L);
    // Compares before converting, since a negative difference would wrap to a huge size_t; `from`
    // 3 with top 5 reserves 3 slots.
    out.reserve(top >= from ? size_t(top - from + 1) : 0);
    for (int i = from; i <= top; ++i) out.push_back(valueAt(L, i));
    return out;
}

}  // namespace orn

namespace orn::lua {

void Stack<Values>::push(lua_State* L, const Values& v) {
    reserveStack(L, 1);
    lua_createtable(L, int(v.size()), 0);
    for (size_t i = 0; i < v.size(); ++i) {
        pushValue(L, v[i]);
        // Lua arrays start at 1, so v[0] lands at key 1; lua_rawseti also pops the value, leaving
        // the table on top again.
        lua_rawseti(L, -2, int(i + 1));
    }
}

Values Stack<Values>::check(lua_State* L, int idx) {
    idx = absoluteIndex(L, idx);
    if (lua_isnoneornil(L, idx)) return {};
    if (!lua_istable(L, idx)) throwTypeError(L, idx, "table of values");
    Values out;
    // A trailing nil does not survive a round trip: the values (7, nil) pushed as an array have
    // length 1 and read back as just 7.
    size_t n = lua_objlen(L, idx);
    reserveStack(L, 1);
    out.reserve(n);
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, idx, int(i));
        out.push_back(valueAt(L, -1));
        lua_pop(L, 1);
    }
    return out;
}

namespace {
// A handle argument: its userdata, or a raw Lua value of the right type wrapped anew.
template <class Handle, class Interface>
std::shared_ptr<Interface> checkHandle(lua_State* L, int idx, int luaType) {
    idx = absoluteIndex(L, idx);
    if (lua_isnoneornil(L, idx)) return nullptr;
    // Each call makes a new handle, so passing the same Lua table twice gives two OrnTables, each
    // with its own function cache.
    if (lua_type(L, idx) == luaType) return std::make_shared<Handle>(std::make_shared<const Ref>(L, idx));
    return Stack<std::shared_ptr<Handle>>::check(L, idx);
}

// Must accept what checkHandle() accepts, including nil, which then arrives as a null pointer.
template <class Handle>
bool isHandle(lua_State* L, int idx, int luaType) {
    return lua_isnoneornil(L, idx) || lua_type(L, idx) == luaType || Stack<std::shared_ptr<Handle>>::is(L, idx);
}
}  // namespace

TablePtr Stack<TablePtr>::check(lua_State* L, int idx) { return checkHandle<OrnTable, IOrnTable>(L, idx, LUA_TTABLE); }
bool Stack<TablePtr>::is(lua_State* L, int idx) { return isHandle<OrnTable>(L, idx, LUA_TTABLE); }

FunctionPtr Stack<FunctionPtr>::check(lua_State* L, int idx) {
    return checkHandle<OrnFunction, IOrnFunction>(L, idx, LUA_TFUNCTION);
}
bool Stack<FunctionPtr>::is(lua_State* L, int idx) { return isHandle<OrnFunction>(L, idx, LUA_TFUNCTION); }

}  // namespace orn::lua
