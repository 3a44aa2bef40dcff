/*
 * Converts between std::map and Lua tables, delegating keys and values to their own Stack
 * specialisations. check() copies the table into a new map, while is() tests the outer type alone
 * and so accepts tables whose entries check() would reject.
 */
#pragma once

#include <map>
#include <string>

#include "lua/stack.h"

namespace orn::lua {

// A table keyed by the map's keys. A bad key or value is reported with its key.
template <class K, class V>
struct Stack<std::map<K, V>> {
    static void push(lua_State* L, const std::map<K, V>& values) {
        lua_createtable(L, 0, static_cast<int>(values.size()));
        for (const auto& [key, value] : values) {
            Stack<K>::push(L, key);
            Stack<V>::push(L, value);
            lua_rawset(L, -3);
        }
    }
    static std::map<K, V> check(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) throwTypeError(L, idx, name());
        // The traversal pushes onto the stack, so a relative idx would stop pointing at the table.
        idx = absoluteIndex(L, idx);
        std::map<K, V> values;
        lua_pushnil(L);
        while (lua_next(L, idx) != 0) {
            try {
                values.emplace(Stack<K>::check(L, -2), Stack<V>::check(L, -1));
            } catch (const ArgumentError& e) {
                throw ArgumentError(idx, std::string("an entry: ") + e.what());
            }
            // Drops the value but keeps the key, which lua_next() needs to find the next entry.
            lua_pop(L, 1);
        }
        return values;
    }
    static bool is(lua_State* L, int idx) { return lua_istable(L, idx); }
    static std::string name() { return "{[" + typeName<K>() + "]: " + typeName<V>() + "}"; }
};

}  // namespace orn::lua
