#pragma once

namespace orn::app {

// The assertion library of `orn test`, a Lua module: equal (deep, with the path of the first
// difference), near, fails, truthy, and step (run engine frames).
extern const char* const kTestLibrarySource;

}  // namespace orn::app
