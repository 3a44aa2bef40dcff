#pragma once

struct lua_State;

namespace orn::diagnostics {

// Registers the diagnostics' classes with scripts and their components by name.
void registerDiagnosticsClasses(lua_State* L);

}  // namespace orn::diagnostics
