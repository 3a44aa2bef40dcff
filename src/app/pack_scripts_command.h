#pragma once
// `orn pack-scripts SRC_DIR OUT_DIR`: scrambles a loose script tree (Main.lua, game/...)
// and makes OUT_DIR a persistent data folder the host boots from.

#include <string>
#include <vector>

namespace orn::app {

// Returns the exit code; prints progress and a summary to stdout, errors to stderr.
int packScripts(const std::vector<std::string>& args);

}  // namespace orn::app
