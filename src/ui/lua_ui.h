#pragma once

struct lua_State;

namespace orn::ui {

// Registers the toolkit's classes, enumerations and the layout query with scripts, and its
// components by name.
void registerUIClasses(lua_State* L);

}  // namespace orn::ui
