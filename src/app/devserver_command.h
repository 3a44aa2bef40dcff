#pragma once
// `orn devserver`: development peers on loopback for the game's scripts: the game endpoint
// (see DevserverGame) and the web service of the enciphered form requests (see DevserverWeb).

#include <optional>
#include <string>
#include <vector>

#include "app/devserver_game.h"
#include "app/devserver_web.h"

namespace orn::app {

// The options of `orn devserver`, for `orn --help` and `orn devserver --help`.
extern const char* const kDevserverHelp;

struct DevserverOptions {
    DevserverGameOptions game;
    DevserverWebOptions web;
};

// Parses the arguments after "devserver" (reading the reply table it names); on a mistake
// returns nullopt and sets `error`.
std::optional<DevserverOptions> parseDevserverOptions(const std::vector<std::string>& args, std::string& error);

// Starts every endpoint, serves until SIGINT or SIGTERM, stops them. Returns the exit code
// (kExitUsage for a mistake, kExitCannotListen when an endpoint cannot start).
int runDevserver(const std::vector<std::string>& args);

}  // namespace orn::app
