#pragma once

struct lua_State;

namespace orn::ui {

// Registers what scripts meet of the toolkit's drawing: geometry buffers, fonts and the
// enumerations of sprite and text settings.
void registerUIDrawingClasses(lua_State* L);

}  // namespace orn::ui
