// The `orn` program: runs a game on the headless engine and prepares its data.

#include <cstdio>
#include <string>
#include <vector>

#include "app/devserver_command.h"
#include "app/pack_scripts_command.h"
#include "app/run_command.h"

namespace {

const char* const kUsage = R"(usage: orn <command> [arguments]

Runs a Lua-scripted game on the host's headless engine and prepares its data.

commands:
  run [DATA_DIR] [options]   boot the game whose persistent data folder is DATA_DIR
                             (default: the bundled demo) and drive frames until the
                             frame budget runs out or a script calls
                             Engine.Application.quit(code); exits with the quit code,
                             or 1 when the boot fails; the log goes to standard
                             output, in colour on a terminal (NO_COLOR=1: plain)
      --streaming DIR        read-only streaming-assets folder (default DATA_DIR/streaming)
      --frames N             stop after N frames (default: run until a script quits)
      --fps N                frame rate of the fixed step (default 30)
      --realtime             step in real time instead of as fast as possible
      --platform P           target platform announced at boot: android (default), ios, win, mac
  pack-scripts SRC_DIR OUT_DIR [--separate | --loose]
                             scramble the script tree SRC_DIR (Main.lua, game/...) and
                             make OUT_DIR a persistent data folder to run: the packages
                             scripts.data and scripts_1.data ... scripts_7.data by the
                             folder table under OUT_DIR/Assets/Scripts/ (--separate: one
                             package per script folder), or with --loose the scrambled
                             loose files under OUT_DIR/Scripts/
  devserver [options]        serve a folder of update files over HTTP on loopback, with
                             byte ranges (206/416), until interrupted
      --root DIR             the folder served (default: the current folder)
      --port N               the port (default 0: any free one, printed)
      --port-file FILE       also write the port to FILE
      --ignore-range         answer every request with the whole file (200)
      --cut-after N          drop the connection after N bytes of each body
      --delay MS             wait MS milliseconds before each answer
  help, --help, -h           show this text
)";

int usageError(const std::string& message) {
    std::fprintf(stderr, "orn: %s\n(run 'orn --help' for usage)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usageError("no command given");
    const std::string command = args.front();
    args.erase(args.begin());

    if (command == "help" || command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "run") {
        std::string error;
        auto options = orn::app::parseRunOptions(args, error);
        if (!options) return usageError(error);
        return orn::app::runHost(*options);
    }
    if (command == "pack-scripts") return orn::app::packScripts(args);
    if (command == "devserver") return orn::app::devServer(args);
    return usageError("unknown command '" + command + "'");
}
