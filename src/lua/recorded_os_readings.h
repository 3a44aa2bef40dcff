#pragma once
// The standard library's readings of the world outside the game (os.time, os.clock, os.date
// of the current time, os.getenv) go through the run's input tape (engine/record/), so that a
// replayed run reads what the recorded one read. Without a tape they are the library's own.

struct lua_State;

namespace orn::lua {

// Wraps the functions of the state's `os` table; done once for every new state.
void recordOsReadings(lua_State* L);

}  // namespace orn::lua
