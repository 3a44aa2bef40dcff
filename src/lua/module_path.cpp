/*
 * Walks dotted paths down from the global table, keeping the current value in one stack slot and
 * replacing it at each part. pushModule() uses raw access and creates missing tables, while
 * pushPath() only looks things up, indexing through metamethods inside a protected call.
 */
#include "lua/module_path.h"

#include <stdexcept>
#include <string>

#include "lua/call.h"
#include "lua/stack.h"

namespace orn::lua {

namespace {

// Calls visit(part) for each dotted part of a non-empty path.
template <class Visit>
void forEachPart(std::string_view path, Visit visit) {
    // An empty part in the middle is visited too: "a..b" yields "a", "" and "b", while a trailing
    // dot adds nothing.
    while (!path.empty()) {
        std::size_t dot = path.find('.');
        visit(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
}

// A table, or a userdata with a metatable (which decides what indexing it means).
bool indexable(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TTABLE) return true;
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return false;
    lua_pop(L, 1);
    return true;
}

// t[k] with its metamethods, run inside a protected call.
int indexedValue(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

}  // namespace

std::string joinPath(std::string_view modulePath, std::string_view name) {
    if (modulePath.empty()) return std::string(name);
    if (name.empty()) return std::string(modulePath);
    return std::string(modulePath) + "." + std::string(name);
}

void pushModule(lua_State* L, std::string_view path) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    forEachPart(path, [&](std::string_view part) {
        lua_pushlstring(L, part.data(), part.size());
        lua_rawget(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);
            // The stack holds parent, new table, key, new table, so -4 is the parent.
            lua_rawset(L, -4);
        } else if (!lua_istable(L, -1)) {
            std::string type = typeNameAt(L, -1);
            // Drops the value and its parent, which restores the height on entry. Tables already
            // created for earlier parts remain.
            lua_pop(L, 2);
            throw std::invalid_argument("'" + std::string(path) + "': '" + std::string(part) + "' is a " + type +
                                        ", not a table");
        }
        lua_remove(L, -2);
    });
}

void pushRawGlobal(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

void pushPath(lua_State* L, std::string_view path) {
    const int top = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    try {
        forEachPart(path, [&](std::string_view part) {
            if (!indexable(L, -1)) {
                lua_pop(L, 1);
                lua_pushnil(L);
                // Leaves this visit, not the walk: nil isn't indexable either, so later parts keep
                // replacing nil with nil.
                return;
            }
            lua_pushcfunction(L, indexedValue);
            // Moves the function below the table, giving function, table, key. The call turns
            // these into the one value the next part starts from.
            lua_insert(L, -2);
            lua_pushlstring(L, part.data(), part.size());
            pcall(L, 2, 1);
        });
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

}  // namespace orn::lua
