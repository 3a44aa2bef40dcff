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

}  // namespace orn::lua
