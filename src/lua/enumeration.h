#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include <lua.hpp>

namespace orn::lua {

struct Enumerator {
    const char* name;
    std::int64_t value;
};

// The table modulePath.name of named integers, e.g. enumeration(L, "OrnFramework.OrnLog",
// "LogType", {{"Info", 0}, {"Error", 1}}) makes OrnFramework.OrnLog.LogType.Error == 1.
// Entries are added to a table already there.
void enumeration(lua_State* L, std::string_view modulePath, std::string_view name,
                 std::initializer_list<Enumerator> enumerators);

}  // namespace orn::lua
