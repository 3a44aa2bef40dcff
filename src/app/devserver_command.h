#pragma once
// `orn devserver`: development peers on loopback for the game's scripts; here the web
// service of the enciphered form requests (see DevserverWeb).

#include <optional>
#include <string>
#include <vector>

#include "app/devserver_web.h"

namespace orn::app {

// Parses the arguments after "devserver"; on a mistake returns nullopt and sets `error`.
std::optional<DevserverWebOptions> parseDevserverOptions(const std::vector<std::string>& args, std::string& error);

// Serves until SIGINT or SIGTERM; returns the exit code.
int devserver(const std::vector<std::string>& args);

}  // namespace orn::app
