#pragma once
// `orn api`: every class, module and member that scripts can reach, listed from what the host
// registers in a Lua state, so the list cannot drift from the code.

#include <string>
#include <string_view>
#include <vector>

#include "lua/api_record.h"

namespace orn::app {

extern const char* const kApiHelp;

// The tables whose path holds pattern (any case), whole, and of the others the members whose
// name holds it; all of them for an empty pattern.
lua::ApiRecord filterApi(const lua::ApiRecord& record, std::string_view pattern);

// The listing: one block per table, its members beneath it.
std::string formatApi(const lua::ApiRecord& record);
// The same as a JSON object by table path: kind, bases and members, each member with its kind
// and its signature, read-only flag or value.
std::string formatApiJson(const lua::ApiRecord& record);

// Registers the host classes in a fresh state and prints their listing; returns the exit code.
int printApi(const std::vector<std::string>& args);

}  // namespace orn::app
