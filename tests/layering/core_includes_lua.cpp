// Compiled with orn_core's include path only, as a file of src/core would be: it must not find
// the Lua headers (the "layering" test expects this file to fail to compile).
#include <lua.hpp>

int coreLayerProbe() { return LUA_TNIL; }
