#pragma once
// What scripts can reach in one state, written down by the builders as they register it, so
// that a listing of the script API (`orn api`) cannot drift from the registration code.

#include <map>
#include <string>
#include <vector>

#include <lua.hpp>

#include "lua/class_info.h"

namespace orn::lua {

struct ApiTable {
    std::string kind;                            // "class", "static class" or "enumeration"
    std::vector<const ClassInfo*> bases;         // classes whose members the class answers too
    std::map<std::string, std::string> members;  // name -> "function", "property", "= 3", ...
};

// By script path ("OrnFramework.OrnLog").
using ApiRecord = std::map<std::string, ApiTable>;

// The record of L, made on first use and freed with the state.
ApiRecord& apiRecord(lua_State* L);

// The record's entry for path, made with `kind` when it is new.
ApiTable& apiTable(lua_State* L, const std::string& path, const char* kind);

}  // namespace orn::lua
