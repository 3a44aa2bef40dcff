#include "script/module_reload.h"

#include <algorithm>
#include <set>
#include <vector>

#include "lua/call.h"
#include "lua/error.h"
#include "lua/file_loader.h"
#include "lua/stack_guard.h"

namespace orn {

namespace {

// Registry table: module name -> {up = {name -> value}, fields = {key -> value}}, the plain
// values (numbers, strings, booleans) of the module as it was loaded.
const char kLoadedValues[] = "orn.moduleLoadedValues";

bool isPlain(int type) { return type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TBOOLEAN; }

// Calls visit(function index, upvalue number, name) with the upvalue's value on top, for every
// upvalue of the Lua functions in the table at t and of the functions those hold in upvalues
// (the module's local helpers). visit leaves the stack as it found it.
template <class Visit>
void eachUpvalue(lua_State* L, int t, Visit&& visit) {
    std::set<const void*> seen;
    auto walk = [&](auto& self, int fn) -> void {
        if (lua_iscfunction(L, fn) || !seen.insert(lua_topointer(L, fn)).second) return;
        for (int i = 1;; ++i) {
            const char* name = lua_getupvalue(L, fn, i);
            if (!name) break;
            visit(fn, i, name);
            if (lua_isfunction(L, -1)) self(self, lua_gettop(L));
            lua_pop(L, 1);
        }
    };
    lua_pushnil(L);
    while (lua_next(L, t)) {
        if (lua_isfunction(L, -1)) walk(walk, lua_gettop(L));
        lua_pop(L, 1);
    }
}

// t[name] = the value on top (which stays), unless t has a value of that name already: the
// first function seen names the state.
void keepFirst(lua_State* L, int t, const char* name) {
    lua_getfield(L, t, name);
    const bool known = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (known) return;
    lua_pushvalue(L, -1);
    lua_setfield(L, t, name);
}

// Pushes {up = ..., fields = ...} of the plain values of the module table at t.
void pushLoadedValues(lua_State* L, int t) {
    lua_createtable(L, 0, 2);
    lua_newtable(L);
    const int up = lua_gettop(L);
    eachUpvalue(L, t, [&](int, int, const char* name) {
        if (isPlain(lua_type(L, -1))) keepFirst(L, up, name);
    });
    lua_setfield(L, -2, "up");
    lua_newtable(L);
    lua_pushnil(L);
    while (lua_next(L, t)) {
        if (isPlain(lua_type(L, -1))) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -4);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_setfield(L, -2, "fields");
}

// Pushes the registry table of loaded values.
void pushLoadedValuesTable(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kLoadedValues);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kLoadedValues);
}

// Pushes package.loaded.
void pushPackageLoaded(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    lua_remove(L, -2);
}

// Whether the old value at `old` is state to keep: anything but a plain value, or a plain
// value that is no longer what it was when the module was loaded (loaded values at `base`,
// a table or nil; key on top, popped).
bool keepsOld(lua_State* L, int old, int base) {
    if (!isPlain(lua_type(L, old)) || !lua_istable(L, base)) {
        lua_pop(L, 1);
        return true;
    }
    lua_rawget(L, base);
    const bool changed = !lua_rawequal(L, -1, old);
    lua_pop(L, 1);
    return changed;
}

// Merges the new module table at n into the old one at o, as the header says; `base` holds the
// old loaded values ({up, fields} or nil). Pushes the new loaded values.
void merge(lua_State* L, int o, int n, int base) {
    lua_createtable(L, 0, 2);
    const int loaded = lua_gettop(L);
    lua_newtable(L);
    lua_setfield(L, loaded, "up");
    lua_newtable(L);
    lua_setfield(L, loaded, "fields");
    lua_getfield(L, loaded, "up");
    const int newUp = lua_gettop(L);
    lua_getfield(L, loaded, "fields");
    const int newFields = lua_gettop(L);
    if (lua_istable(L, base)) {
        lua_getfield(L, base, "up");
        lua_getfield(L, base, "fields");
    } else {
        lua_pushnil(L);
        lua_pushnil(L);
    }
    const int baseUp = lua_gettop(L) - 1, baseFields = lua_gettop(L);

    // The old state by upvalue name, before any function is replaced.
    lua_newtable(L);
    const int oldUp = lua_gettop(L);
    eachUpvalue(L, o, [&](int, int, const char* name) {
        if (!lua_isnil(L, -1) && !lua_isfunction(L, -1)) keepFirst(L, oldUp, name);
    });
    // Records in `into` what the loaded value of key (on top, popped) now is: the old record
    // when the old value stays, the new value when it is plain.
    auto record = [&](int into, int from, bool kept, int value) {
        if (kept && lua_istable(L, from)) {
            lua_pushvalue(L, -1);
            lua_rawget(L, from);
        } else if (!kept && isPlain(lua_type(L, value))) {
            lua_pushvalue(L, value);
        } else {
            lua_pop(L, 1);
            return;
        }
        lua_rawset(L, into);
    };
    eachUpvalue(L, n, [&](int fn, int i, const char* name) {
        const int value = lua_gettop(L);
        if (lua_rawequal(L, value, n)) {
            // The new chunk's own table (`local M = {}`): its functions work on the table handed out.
            lua_pushvalue(L, o);
            lua_setupvalue(L, fn, i);
            return;
        }
        lua_getfield(L, oldUp, name);
        const int old = lua_gettop(L);
        bool kept = false;
        if (!lua_isnil(L, old) && !lua_isfunction(L, value)) {
            lua_pushstring(L, name);
            kept = keepsOld(L, old, baseUp);
        }
        if (kept) {
            lua_pushvalue(L, old);
            lua_setupvalue(L, fn, i);
        }
        lua_pushstring(L, name);
        record(newUp, baseUp, kept, value);
        lua_pop(L, 1);
    });

    // The table's own fields.
    lua_pushnil(L);
    while (lua_next(L, n)) {
        const int value = lua_gettop(L), key = value - 1;
        lua_pushvalue(L, key);
        lua_rawget(L, o);
        const int old = lua_gettop(L);
        bool kept = false;
        if (!lua_isfunction(L, value) && !lua_isnil(L, old)) {
            lua_pushvalue(L, key);
            kept = keepsOld(L, old, baseFields);
        }
        if (!kept) {
            lua_pushvalue(L, key);
            lua_pushvalue(L, value);
            lua_rawset(L, o);
        }
        lua_pushvalue(L, key);
        record(newFields, baseFields, kept, value);
        lua_settop(L, key);
    }
    // Old functions the new version no longer defines.
    lua_newtable(L);
    const int gone = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, o)) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, n);
        const bool inNew = !lua_isnil(L, -1);
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, o);
        const bool isFunction = lua_isfunction(L, -1);
        lua_pop(L, 1);
        if (!inNew && isFunction) {
            lua_pushvalue(L, -1);
            lua_rawseti(L, gone, int(lua_objlen(L, gone)) + 1);
        }
    }
    for (int k = 1, count = int(lua_objlen(L, gone)); k <= count; ++k) {
        lua_rawgeti(L, gone, k);
        lua_pushnil(L);
        lua_rawset(L, o);
    }
    lua_settop(L, loaded);
}

}  // namespace

void rememberLoadedModules(lua_State* L) {
    lua::StackGuard guard(L);
    pushLoadedValuesTable(L);
    const int values = lua_gettop(L);
    pushPackageLoaded(L);
    const int packageLoaded = lua_gettop(L);
    for (const std::string& module : lua::loadedScriptModules(L)) {
        lua_getfield(L, values, module.c_str());
        const bool known = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (known) continue;
        lua_getfield(L, packageLoaded, module.c_str());
        if (lua_istable(L, -1)) {
            pushLoadedValues(L, lua_gettop(L));
            lua_setfield(L, values, module.c_str());
        }
        lua_pop(L, 1);
    }
}

std::vector<std::string> modulesOfFile(lua_State* L, std::string_view file) {
    std::string base(file.ends_with(".lua") ? file.substr(0, file.size() - 4) : file);
    std::vector<std::string> found;
    for (const std::string& module : lua::loadedScriptModules(L)) {
        std::string path = module;
        std::replace(path.begin(), path.end(), '.', '/');
        if (path == base || path + "/init" == base) found.push_back(module);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool reloadModule(lua_State* L, const std::string& module, std::string_view source, const std::string& file,
                  std::string& error) {
    lua::StackGuard guard(L);
    try {
        lua::loadBuffer(L, source, "@" + file);
        lua_pushlstring(L, module.data(), module.size());
        lua::pcall(L, 1, 1);
    } catch (const lua::Error& e) {
        error = e.message();
        if (!e.traceback().empty()) error += "\n" + e.traceback();
        return false;
    }
    const int n = lua_gettop(L);
    pushPackageLoaded(L);
    const int packageLoaded = lua_gettop(L);
    lua_getfield(L, packageLoaded, module.c_str());
    const int o = lua_gettop(L);
    pushLoadedValuesTable(L);
    const int values = lua_gettop(L);
    if (lua_istable(L, o) && lua_istable(L, n) && !lua_rawequal(L, o, n)) {
        lua_getfield(L, values, module.c_str());
        merge(L, o, n, lua_gettop(L));
    } else {
        // Nothing to merge into: the new value is the module, as require would have made it.
        lua_pushvalue(L, lua_isnil(L, n) ? o : n);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_pushboolean(L, true);
        }
        lua_setfield(L, packageLoaded, module.c_str());
        if (lua_istable(L, n))
            pushLoadedValues(L, n);
        else
            lua_pushnil(L);
    }
    lua_setfield(L, values, module.c_str());
    return true;
}

void forgetLoadedModuleValues(lua_State* L) {
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kLoadedValues);
}

}  // namespace orn
