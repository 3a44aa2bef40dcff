#pragma once
// `orn devserver`: development peers on loopback for the game's scripts: the game endpoint
// (see DevserverGame), the web service of the enciphered form requests (see DevserverWeb)
// and, given a folder, the update file server (see UpdateFileServer).

#include <optional>
#include <string>
#include <vector>

#include "app/devserver_game.h"
#include "app/devserver_web.h"

namespace orn::app {

// The options of `orn devserver`, for `orn --help` and `orn devserver --help`.
extern const char* const kDevserverHelp;

// The update file server's options; it runs only when given a folder.
struct DevserverFilesOptions {
    std::string root;  // empty: no file server
    std::string host = "127.0.0.1";
    int port = 0;
    std::string portFile;  // when set, the bound port is written there
    int64_t cutAfterBytes = -1;
    int delayMs = 0;
    bool ignoreRange = false;
};

struct DevserverOptions {
    DevserverGameOptions game;
    DevserverWebOptions web;
    DevserverFilesOptions files;
};

// Parses the arguments after "devserver" (reading the reply table it names); on a mistake
// returns nullopt and sets `error`.
std::optional<DevserverOptions> parseDevserverOptions(const std::vector<std::string>& args, std::string& error);

// Starts every endpoint, serves until SIGINT or SIGTERM, stops them. Returns the exit code
// (kExitUsage for a mistake, kExitCannotListen when an endpoint cannot start).
int runDevserver(const std::vector<std::string>& args);

}  // namespace orn::app
