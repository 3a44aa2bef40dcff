#pragma once

#include <string>
#include <string_view>

struct lua_State;

namespace orn::app {

// Runs one line typed at the development prompt as Lua in the game's state: as an expression
// when it is one ("1 + 2" answers 3), else as a statement. Answers what to print: the results
// converted by tostring and separated by tabs (nothing for none), or the error with its traceback.
std::string evaluateReplLine(lua_State* L, std::string_view line);

}  // namespace orn::app
