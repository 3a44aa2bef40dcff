#pragma once

// The binding layer's type value: the class table of a registered class (Engine.Camera,
// Engine.MeshRenderer), which scripts pass where a member takes a type.

#include <string>

#include "lua/class_info.h"
#include "lua/stack.h"

namespace orn::lua {

struct TypeValue {
    const ClassInfo* cls;

    // The class's script name without its module ("Camera").
    std::string name() const { return cls->name(); }
};

namespace detail {
// The class whose class table is at idx; null for any other value (static tables included).
const ClassInfo* classOfTable(lua_State* L, int idx);
}  // namespace detail

template <>
struct Stack<TypeValue> {
    static TypeValue check(lua_State* L, int idx) {
        const ClassInfo* cls = detail::classOfTable(L, idx);
        if (!cls) throwTypeError(L, idx, name());
        return {cls};
    }
    static bool is(lua_State* L, int idx) { return detail::classOfTable(L, idx) != nullptr; }
    static std::string name() { return "class table"; }
};

// A class given by its type value or by its name, as lists of component classes take it.
struct ClassName {
    std::string name;
};

template <>
struct Stack<ClassName> {
    static ClassName check(lua_State* L, int idx) {
        if (lua_type(L, idx) == LUA_TSTRING) return {lua_tostring(L, idx)};
        return {Stack<TypeValue>::check(L, idx).name()};
    }
    static bool is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING || Stack<TypeValue>::is(L, idx); }
    static std::string name() { return "class name or class table"; }
};

}  // namespace orn::lua
