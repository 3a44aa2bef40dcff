#pragma once
// `orn devserver`: reference peers on loopback for developing against (the game endpoint).

#include <string>
#include <vector>

namespace orn::app {

// Parses the arguments after "devserver", starts the endpoints, serves until SIGINT or
// SIGTERM, stops them. Returns the exit code (2 for a usage mistake, 1 when an endpoint
// cannot start).
int runDevserver(const std::vector<std::string>& args);

}  // namespace orn::app
