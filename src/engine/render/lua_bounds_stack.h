/*
 * Converts bounds to and from Lua tables. Both check and is go through read, so they accept the
 * same tables; is discards the result, while check reports a table that does not fit as a type
 * error.
 */
#pragma once

// Bounds on the Lua stack: a table {center = Vector3, extents = Vector3, size = Vector3,
// min = Vector3, max = Vector3}; read back from its center and either extents or size.

#include <string>

#include "engine/render/bounds.h"
#include "lua/vector_stack.h"

namespace orn::lua {

template <>
struct Stack<engine::Bounds> {
    static void push(lua_State* L, const engine::Bounds& b) {
        lua_createtable(L, 0, 5);
        // All five fields are written for scripts to read, but min and max are ignored on the way
        // back.
        const std::pair<const char*, glm::vec3> fields[] = {
            {"center", b.center}, {"extents", b.extents}, {"size", b.size()}, {"min", b.min()}, {"max", b.max()}};
        for (const auto& [name, v] : fields) {
            Stack<glm::vec3>::push(L, v);
            lua_setfield(L, -2, name);
        }
    }
    static engine::Bounds check(lua_State* L, int idx) {
        engine::Bounds b;
        if (!read(L, idx, b)) throwTypeError(L, idx, name());
        return b;
    }
    static bool is(lua_State* L, int idx) {
        engine::Bounds b;
        return read(L, idx, b);
    }
    static std::string name() { return "Bounds"; }

private:
    static bool field(lua_State* L, int idx, const char* key, glm::vec3& out) {
        // The value is popped whether or not it fits, so the stack keeps its height; out changes
        // only when it fits.
        lua_getfield(L, idx, key);
        bool ok = Stack<glm::vec3>::is(L, -1);
        if (ok) out = Stack<glm::vec3>::check(L, -1);
        lua_pop(L, 1);
        return ok;
    }
    static bool read(lua_State* L, int idx, engine::Bounds& b) {
        if (!lua_istable(L, idx)) return false;
        idx = absoluteIndex(L, idx);
        glm::vec3 size;
        if (!field(L, idx, "center", b.center)) return false;
        // Extents win over size, so a script that edits size in a pushed table must also clear
        // extents. With size alone, (2, 4, 6) gives extents (1, 2, 3).
        if (field(L, idx, "extents", b.extents)) return true;
        if (!field(L, idx, "size", size)) return false;
        b.extents = size * 0.5f;
        return true;
    }
};

}  // namespace orn::lua
