/*
 * Converts rays to and from Lua tables. Both check and is rely on read, so they accept the same
 * tables; the direction is passed on as given, without being normalised.
 */
#pragma once

// A ray on the Lua stack: a table {origin = Vector3, direction = Vector3}.

#include <string>

#include "engine/render/ray.h"
#include "lua/vector_stack.h"

namespace orn::lua {

template <>
struct Stack<engine::Ray> {
    static void push(lua_State* L, const engine::Ray& ray) {
        lua_createtable(L, 0, 2);
        Stack<glm::vec3>::push(L, ray.origin);
        lua_setfield(L, -2, "origin");
        Stack<glm::vec3>::push(L, ray.direction);
        lua_setfield(L, -2, "direction");
    }
    static engine::Ray check(lua_State* L, int idx) {
        engine::Ray ray;
        if (!read(L, idx, ray)) throwTypeError(L, idx, name());
        return ray;
    }
    static bool is(lua_State* L, int idx) {
        engine::Ray ray;
        return read(L, idx, ray);
    }
    static std::string name() { return "Ray"; }

private:
    static bool read(lua_State* L, int idx, engine::Ray& ray) {
        if (!lua_istable(L, idx)) return false;
        // A relative index would stop meaning the table once origin is pushed, and direction would
        // be looked up in the wrong value.
        idx = absoluteIndex(L, idx);
        lua_getfield(L, idx, "origin");
        lua_getfield(L, idx, "direction");
        // Both fields are tested before either is converted, so a failed read leaves the ray
        // untouched.
        bool ok = Stack<glm::vec3>::is(L, -2) && Stack<glm::vec3>::is(L, -1);
        if (ok) {
            ray.origin = Stack<glm::vec3>::check(L, -2);
            ray.direction = Stack<glm::vec3>::check(L, -1);
        }
        // Runs on success and failure alike, to keep the stack level.
        lua_pop(L, 2);
        return ok;
    }
};

}  // namespace orn::lua
