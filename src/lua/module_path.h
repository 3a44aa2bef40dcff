#pragma once

#include <string>
#include <string_view>

#include <lua.hpp>

namespace orn::lua {

// Dotted paths name tables from the global table: "OrnFramework.OrnLog"; "" is the global table.

// modulePath + "." + name, or the one that is not empty.
std::string joinPath(std::string_view modulePath, std::string_view name);

// Pushes the table at path, creating missing parts (raw access, so class tables' metamethods
// stay out of the way). Throws std::invalid_argument when a part holds something else.
void pushModule(lua_State* L, std::string_view path);

// Pushes the value at path as plain Lua indexing finds it (__index honoured, in protected
// mode), or nil when a part is missing or cannot be indexed. An error raised by a metamethod
// throws Error with the stack as it was.
void pushPath(lua_State* L, std::string_view path);

// Pushes the global `name` as the global table itself holds it: a metatable on the global
// table (a script's strict-globals guard, say) is not consulted, so the read never raises.
// The host reads the script functions it calls by convention (Main, Update, ...) this way.
void pushRawGlobal(lua_State* L, const char* name);

}  // namespace orn::lua
