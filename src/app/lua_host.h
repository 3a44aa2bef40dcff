#pragma once
// The one place that registers every host class with a new Lua state.

struct lua_State;

namespace orn::app {
void bindHostClasses(lua_State* L);
}
