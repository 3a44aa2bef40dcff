#pragma once
// `orn pack-scripts SRC_DIR OUT_DIR`: scrambles a loose script tree (Main.lua, game/...)
// and makes OUT_DIR a persistent data folder the host boots from.

#include <string>
#include <vector>

namespace orn::app {

// The arguments of `orn pack-scripts`, for `orn --help` and `orn pack-scripts --help`.
extern const char* const kPackScriptsHelp;

// Returns the exit code (an ExitCode); prints progress and a summary to stdout, errors to stderr.
int packScripts(const std::vector<std::string>& args);

}  // namespace orn::app
