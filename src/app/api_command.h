#pragma once
// `orn api`: every class, module and member that scripts can reach, listed from what the host
// registers in a Lua state, so the list cannot drift from the code.

#include <string>
#include <vector>

#include "lua/api_record.h"

namespace orn::app {

extern const char* const kApiHelp;

// The listing: one block per table, its members beneath it.
std::string formatApi(const lua::ApiRecord& record);

// Registers the host classes in a fresh state and prints their listing; returns the exit code.
int printApi(const std::vector<std::string>& args);

}  // namespace orn::app
