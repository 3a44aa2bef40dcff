#pragma once
// `orn devserver`: the update file server on loopback, until interrupted.

#include <string>
#include <vector>

namespace orn::app {

// Returns the exit code; prints the address served to stdout, errors to stderr.
int devServer(const std::vector<std::string>& args);

}  // namespace orn::app
