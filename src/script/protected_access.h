#pragma once
// Field access on script tables that may run metamethods, done in protected mode so that a
// script error there reaches the host as orn::lua::Error instead of ending the process.

#include <string>

#include "lua/ref.h"

namespace orn {

// Pushes table[key].
void protectedGetField(lua_State* L, const lua::Ref& table, const std::string& key);
// table[key] = the value on top of the stack, which is popped.
void protectedSetField(lua_State* L, const lua::Ref& table, const std::string& key);

}  // namespace orn
