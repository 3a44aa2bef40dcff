#pragma once

#include <string>
#include <vector>

namespace orn::app {

// `orn test`: runs a game's own Lua test files inside a booted headless host.
extern const char* const kTestHelp;
int runTests(const std::vector<std::string>& args);

}  // namespace orn::app
